/*
 * Steps a world by fixed frame times and checks what the Animation component does with a
 * one-second clip. The clip moves a child named Arm and calls Top on the object that holds the
 * component. The fixture builds that pair of objects and a Counter that takes the calls, so a test
 * can read the result from the arm's x, the number of calls and IsPlaying. Since x equals the
 * clip's time in seconds, the expected positions can be read as times.
 */
#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/animation/animation.h"
#include "tests/engine/scene/scene_test_support.h"

namespace Engine::Testing {
namespace {

// The arm moves from x = 0 to 1 over the clip's second and calls Top halfway.
std::shared_ptr<const AnimationClip> Clip(const char* name, const char* wrapMode = "Once") {
  std::string error;
  // Each element is a pair that starts with a string, so the JSON library builds an object from
  // the list, not an array.
  auto clip = AnimationClip::Parse(nlohmann::json{
      {"name", name},
      {"wrapMode", wrapMode},
      {"curves", nlohmann::json::parse(R"([{"path": "Arm", "property": "localPosition.x", "keys": [[0, 0], [1, 1]]}])")},
      {"events", nlohmann::json::parse(R"([{"time": 0.5, "function": "Top"}])")}}, error);
  EXPECT_TRUE(clip) << error;
  // A refused clip still gives a valid pointer, to an empty clip, next to the recorded failure.
  return std::make_shared<const AnimationClip>(clip ? *clip : AnimationClip());
}

class Counter : public Behaviour {
 public:
  int tops = 0;

 protected:
  void Awake() override {
    // The name must match the event's "function" in the clip; the argument is ignored.
    RegisterMessage("Top", [this](const std::string&) { ++tops; });
  }
};

class AnimationTest : public WorldTest {
 protected:
  AnimationTest() {
    auto& pendulum = SceneObject::Create("pendulum");
    // The clip's path "Arm" is looked up below the object with the Animation, so name and parent
    // both matter here.
    arm = &SceneObject::Create("Arm").Transform();
    arm->SetParent(&pendulum.Transform());
    counter = &pendulum.AddComponent<Counter>();
    animation = &pendulum.AddComponent<Animation>();
    animation->SetClip(Clip("Swing"));
  }
  // delta is the length of one frame in seconds.
  void Step(int frames, double delta = 0.1) { world_.StepFrames(frames, delta); }

  Transform* arm;
  Counter* counter;
  Animation* animation;
};

TEST_F(AnimationTest, PlaysTheDefaultClipAndStops) {
  Step(2);
  EXPECT_FALSE(animation->IsPlaying());  // added after it was enabled: nothing played it yet
  EXPECT_TRUE(animation->Play());
  EXPECT_TRUE(animation->IsPlaying());
  EXPECT_TRUE(animation->IsPlaying("Swing"));
  Step(3);
  EXPECT_NEAR(arm->LocalPosition().x, 0.3f, 1e-4f);
  EXPECT_NEAR(animation->Time(), 0.3f, 1e-4f);
  // Stop rewinds the time but writes no pose, so the arm stays at 0.3 until the next Play starts
  // again at 0.
  animation->Stop();
  EXPECT_FALSE(animation->IsPlaying());
  Step(3);
  EXPECT_NEAR(arm->LocalPosition().x, 0.3f, 1e-4f);  // the pose stays
  EXPECT_EQ(animation->Time(), 0.0f);
  animation->Play();
  Step(1);
  EXPECT_NEAR(arm->LocalPosition().x, 0.1f, 1e-4f);  // again from the start
}

TEST_F(AnimationTest, WrapModesDecideWhatHappensPastTheEnd) {
  struct Case {
    AnimationWrapMode componentMode;
    const char* clipMode;
    float x;  // after 2.25 s of a 1 s clip
    bool playing;
    int tops;
  };
  // Nine frames of 0.25 s end at 2.25 s. Loop and PingPong pass the event at 0.5 s and 1.5 s,
  // PingPong the second time on its way back, which makes two calls. Once and ClampForever both
  // hold x = 1 and differ in whether the clip still counts as playing.
  const Case cases[] = {
      {AnimationWrapMode::Once, "Loop", 1.0f, false, 1},
      {AnimationWrapMode::Loop, "Once", 0.25f, true, 2},
      {AnimationWrapMode::PingPong, "Once", 0.25f, true, 2},  // forwards, back, forwards
      {AnimationWrapMode::ClampForever, "Once", 1.0f, true, 1},
      {AnimationWrapMode::Default, "Loop", 0.25f, true, 2},  // the clip's own
      {AnimationWrapMode::Default, "Once", 1.0f, false, 1},
  };
  for (const auto& c : cases) {
    const std::string label = std::string(c.clipMode) + " under " + std::to_string(static_cast<int>(c.componentMode));
    // The counter is shared by all cases, so it starts again at 0 for each.
    counter->tops = 0;
    animation->SetClip(Clip(c.clipMode, c.clipMode));
    animation->wrapMode = c.componentMode;
    animation->Play();
    Step(9, 0.25);
    EXPECT_NEAR(arm->LocalPosition().x, c.x, 1e-4f) << label;
    EXPECT_EQ(animation->IsPlaying(), c.playing) << label;
    EXPECT_EQ(counter->tops, c.tops) << label;
  }
  // A quarter into the backward pass.
  animation->SetClip(Clip("Back"));
  animation->wrapMode = AnimationWrapMode::PingPong;
  animation->Play();
  // 1.25 s is 0.25 into the backward pass, so x = 1 - 0.25.
  Step(5, 0.25);
  EXPECT_NEAR(arm->LocalPosition().x, 0.75f, 1e-4f);
}

TEST_F(AnimationTest, AnEventIsCalledOnceWhenOneFrameJumpsPastTheEnd) {
  animation->Play();
  // One frame of 5 s covers the whole clip: the event at 0.5 must not be skipped, and the pose
  // ends on the last key.
  Step(1, 5.0);
  EXPECT_EQ(counter->tops, 1);
  EXPECT_NEAR(arm->LocalPosition().x, 1.0f, 1e-4f);
  EXPECT_FALSE(animation->IsPlaying());
  Step(5);
  EXPECT_EQ(counter->tops, 1);
}

TEST_F(AnimationTest, ClipsArePlayedByNameAndUnknownNamesAreReported) {
  // The clip is filed under the given name "Gate", while its own name stays "Open". The default
  // clip counts too and is found under its own name.
  animation->AddClip(Clip("Open"), "Gate");
  EXPECT_EQ(animation->GetClipCount(), 2);
  ASSERT_NE(animation->GetClip("Gate"), nullptr);
  EXPECT_EQ(animation->GetClip("Gate")->Name(), "Open");
  EXPECT_EQ(animation->GetClip("Swing"), animation->Clip());
  EXPECT_EQ(animation->GetClip("Missing"), nullptr);
  EXPECT_FLOAT_EQ(animation->Clip()->Length(), 1.0f);

  animation->Play();
  EXPECT_TRUE(animation->Play("Gate"));  // one clip at a time
  EXPECT_FALSE(animation->IsPlaying("Swing"));
  EXPECT_TRUE(animation->IsPlaying("Gate"));
  // A refused Play leaves the running clip alone.
  EXPECT_FALSE(animation->Play("Missing"));
  EXPECT_TRUE(animation->IsPlaying("Gate"));
  EXPECT_TRUE(Logged(LogKind::Warning, "'pendulum' has no clip 'Missing'"));
  animation->Stop("Swing");  // not the one playing
  EXPECT_TRUE(animation->IsPlaying());
  // Removing the clip that plays also stops it.
  animation->RemoveClip("Gate");
  EXPECT_FALSE(animation->IsPlaying());
  EXPECT_EQ(animation->GetClipCount(), 1);
}

TEST_F(AnimationTest, ItPlaysAutomaticallyEachTimeItIsEnabledUnlessTold) {
  auto& gate = SceneObject::Create("gate");
  // The object is inactive before the component is added, so the clip is already set when the
  // component is first enabled.
  gate.SetActive(false);
  // The pendulum has an "Arm" as well; the path is resolved below the component's own object.
  auto& arm2 = SceneObject::Create("Arm").Transform();
  arm2.SetParent(&gate.Transform());
  auto& automatic = gate.AddComponent<Animation>();
  automatic.SetClip(Clip("Swing"));
  EXPECT_FALSE(automatic.IsPlaying());
  gate.SetActive(true);
  EXPECT_TRUE(automatic.IsPlaying());
  Step(2);
  EXPECT_NEAR(arm2.LocalPosition().x, 0.2f, 1e-4f);

  // Stopped first, so that a clip playing after the re-enable could come only from an automatic
  // start.
  automatic.Stop();
  automatic.playAutomatically = false;
  automatic.SetEnabled(false);
  automatic.SetEnabled(true);
  EXPECT_FALSE(automatic.IsPlaying());
}

// Play returns false and warns with the object's name, and later frames start nothing either.
TEST_F(AnimationTest, WithoutADefaultClipPlayIsRefused) {
  auto& empty = SceneObject::Create("empty").AddComponent<Animation>();
  EXPECT_FALSE(empty.Play());
  EXPECT_TRUE(Logged(LogKind::Warning, "'empty' has no default clip"));
  Step(2);
  EXPECT_FALSE(empty.IsPlaying());
}

}  // namespace
}  // namespace Engine::Testing
