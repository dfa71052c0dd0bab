/*
 * Checks an Animator whose states play clips, from the controller's JSON to the poses, switches
 * and events on a small object tree. Most tests share the kTrap controller: they set a trigger or
 * call Play, step the world by 0.1 s frames and compare the children with values worked out from
 * the keys. Object names and parents in the fixture must match the clips' paths, since that is how
 * curves find their targets. Event calls end up in a journal of strings that shows their order.
 * The last fixture reads a controller and its clips from files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/animation/animator.h"
#include "engine/core/app_paths.h"
#include "engine/math/quaternion.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_functions.h"
#include "tests/engine/scene/scene_test_support.h"

namespace Engine::Testing {
namespace {

// A trap: Idle swings the hinge along x and ticks halfway; Open lifts the hinge, turns the door,
// switches the spikes' collider and then the spikes off, fades the body's red and calls Hit and
// Shut; Close holds the hinge at x = 10, stretches it and turns the door, blending in from Idle.
constexpr const char* kTrap = R"({
  "parameters": [{"name": "Go", "type": "Trigger"}, {"name": "Close", "type": "Trigger"},
                 {"name": "Stop", "type": "Trigger"}],
  "defaultState": "Idle",
  "clips": [
    {"name": "Idle", "length": 1, "loop": true,
     "curves": [{"path": "Door/Hinge", "property": "localPosition.x", "keys": [[0, 0], [1, 1]]}],
     "events": [{"time": 0.5, "function": "Note", "argument": "Tick"}]},
    {"name": "Open", "length": 1,
     "curves": [{"path": "Door/Hinge", "property": "localPosition.y", "keys": [[0, 0], [1, 2]]},
                {"path": "Door", "property": "localEulerAngles.y", "keys": [[0, 0], [1, 90]]},
                {"path": "Spikes", "property": "Collider.enabled", "keys": [[0, 1], [0.25, 0]]},
                {"path": "Spikes", "property": "active", "keys": [[0, 1], [0.45, 0]]},
                {"path": "Body", "property": "material._Color.r", "keys": [[0, 1], [1, 0]]}],
     "events": [{"time": 0.8, "function": "Note", "argument": "Shut"},
                {"time": 0.6, "function": "Note", "argument": "Hit"}]},
    {"name": "Close", "length": 1,
     "curves": [{"path": "Door/Hinge", "property": "localPosition.x", "keys": [[0, 10], [1, 10]]},
                {"path": "Door/Hinge", "property": "localScale.y", "keys": [[0, 3]]},
                {"path": "Door", "property": "localEulerAngles.y", "keys": [[0, 90]]}],
     "events": [{"time": 0.15, "function": "Note", "argument": "Closed"}]}
  ],
  "states": [
    {"name": "Idle", "clip": "Idle"},
    {"name": "Open", "clip": "Open"},
    {"name": "Fast", "clip": "Open", "speed": 2},
    {"name": "Slow", "clip": "Open", "duration": 2},
    {"name": "Close", "clip": "Close"}
  ],
  "transitions": [
    {"from": "Idle", "to": "Open", "conditions": [{"parameter": "Go"}]},
    {"from": "Idle", "to": "Close", "conditions": [{"parameter": "Close"}], "duration": 0.4},
    {"from": "Close", "to": "Idle", "conditions": [{"parameter": "Stop"}], "duration": 0.4}
  ]
})";

// Writes the argument of every "Note" event into the journal.
class Notes : public Behaviour {
 public:
  // The journal is borrowed and has to outlive the component.
  explicit Notes(std::vector<std::string>* journal) : journal_(journal) {}
  // A copy keeps the pointer, so it writes to the same journal as its source.
  Notes(const Notes&) = default;

 protected:
  void Awake() override {
    RegisterMessage("Note", [this](const std::string& argument) { journal_->push_back(argument); });
  }

 private:
  std::vector<std::string>* journal_;
};

// A refused controller is recorded as a failure with its reason, and the test goes on with an
// empty one.
AnimatorController ParseController(const char* text) {
  std::string error;
  auto parsed = AnimatorController::Parse(nlohmann::json::parse(text), error);
  EXPECT_TRUE(parsed) << error;
  return parsed ? *parsed : AnimatorController();
}

class AnimatorClipTest : public WorldTest {
 protected:
  // Frame length in seconds. The expected values below are worked out for it, so changing it
  // shifts them all.
  static constexpr double kFrame = 0.1;

  AnimatorClipTest() : material(std::make_shared<Material>()) {
    auto& trap = SceneObject::Create("trap");
    // The return type is spelled out because a plain lambda would drop the reference and return by
    // value.
    auto child = [](const char* name, Transform& parent) -> SceneObject& {
      auto& made = SceneObject::Create(name);
      made.Transform().SetParent(&parent);
      return made;
    };
    door = &child("Door", trap.Transform()).Transform();
    hinge = &child("Hinge", *door).Transform();
    spikes = &child("Spikes", trap.Transform());
    collider = &spikes->AddComponent<BoxCollider>();
    body = &child("Body", trap.Transform()).AddComponent<MeshRenderer>();
    // The test keeps its own pointer to this material to see whether fading the body changes it.
    body->SetSharedMaterial(material);
    // Notes sits on the same object as the Animator, where the clips' events are delivered.
    trap.AddComponent<Notes>(&journal);
    animator = &trap.AddComponent<Animator>(ParseController(kTrap));
  }
  void Step(int frames = 1) { world_.StepFrames(frames, kFrame); }

  std::shared_ptr<Material> material;
  Transform* door;
  Transform* hinge;
  SceneObject* spikes;
  BoxCollider* collider;
  MeshRenderer* body;
  Animator* animator;
};

TEST_F(AnimatorClipTest, AClipMovesTurnsAndSwitchesChildrenAtItsKeyedTimes) {
  animator->SetTrigger("Go");
  Step();  // the transition fires; Open starts at 0
  EXPECT_EQ(animator->CurrentStateName(), "Open");
  // Open is at 0.2 now: y = 2 * 0.2 and yaw = 90 * 0.2, while the collider's key at 0.25 is still
  // ahead.
  Step(2);
  EXPECT_NEAR(hinge->LocalPosition().y, 0.4f, 1e-4f);
  EXPECT_NEAR(door->LocalEulerAngles().y, 18.0f, 1e-3f);
  EXPECT_TRUE(collider->Enabled());
  // At 0.3 the collider's key has passed, but the one at 0.45 that turns the spikes off has not.
  Step();
  EXPECT_FALSE(collider->Enabled());
  EXPECT_TRUE(spikes->ActiveSelf());
  // At 0.5 the spikes are off and red has faded halfway from 1 to 0.
  Step(2);
  EXPECT_FALSE(spikes->ActiveSelf());
  EXPECT_NEAR(body->EffectiveColor(Material::kColor).r, 0.5f, 1e-4f);
  EXPECT_EQ(material->GetMainColor(), Color::White());  // the shared material is left alone
  Step(10);  // past the end: the last pose holds
  EXPECT_NEAR(hinge->LocalPosition().y, 2.0f, 1e-4f);
  EXPECT_NEAR(door->LocalEulerAngles().y, 90.0f, 1e-3f);
  EXPECT_EQ(hinge->LocalPosition().x, 0.0f);  // Open keys no x: Idle left it where it was
}

// Open lists Shut at 0.8 before Hit at 0.6, so the journal shows that calls follow time, not the
// order in the file. In Idle, 3.2 s cover the ticks at 0.5, 1.5 and 2.5; the next would come at
// 3.5.
TEST_F(AnimatorClipTest, EventsAreCalledOnceInTimeOrderAlsoWhenAFrameJumpsOverThem) {
  animator->Play("Open");
  world_.StepFrame(0.9);
  EXPECT_EQ(journal, (std::vector<std::string>{"Hit", "Shut"}));
  Step(20);
  EXPECT_EQ(journal, (std::vector<std::string>{"Hit", "Shut"}));
  animator->Play("Idle");
  world_.StepFrame(3.2);  // three passes of the loop in one frame
  EXPECT_EQ(journal, (std::vector<std::string>{"Hit", "Shut", "Tick", "Tick", "Tick"}));
}

TEST_F(AnimatorClipTest, AStateLoopsItsClipAndRunsAtItsSpeed) {
  // 2.5 s end exactly on the third tick, so an event at the end of a frame still belongs to that
  // frame.
  Step(25);  // Idle, 2.5 passes
  EXPECT_NEAR(hinge->LocalPosition().x, 0.5f, 1e-4f);
  EXPECT_EQ(journal, (std::vector<std::string>{"Tick", "Tick", "Tick"}));

  struct Case {
    const char* state;
    float animatorSpeed;
    int frames;
    float hingeY;  // Open lifts the hinge 2 over its second
  };
  // Hinge height is twice the clip's time. Fast reaches 2 * 0.2 = 0.4 s and so 0.8; half speed
  // reaches 0.2 s and so 0.4. Slow spreads the one-second clip over 2 s, so 0.5 s shows its time
  // 0.25 and height 0.5.
  const Case cases[] = {
      {"Open", 1.0f, 3, 0.6f},
      {"Fast", 1.0f, 2, 0.8f},  // the state's speed
      {"Open", 0.5f, 4, 0.4f},  // the animator's speed
      {"Slow", 1.0f, 5, 0.5f},  // the clip stretched over the state's duration
  };
  for (const auto& c : cases) {
    // The speed stays on the animator from case to case, so each case sets its own, even when it
    // is 1.
    animator->SetSpeed(c.animatorSpeed);
    animator->Play(c.state);
    Step(c.frames);
    EXPECT_NEAR(hinge->LocalPosition().y, c.hingeY, 1e-4f) << c.state << " at speed " << c.animatorSpeed;
  }
}

TEST_F(AnimatorClipTest, ATransitionBlendsFromTheStateItLeavesOverItsDuration) {
  Step(2);
  animator->SetTrigger("Close");
  Step();  // Idle at 0.3 switches to Close: the blend starts at Idle's pose
  EXPECT_TRUE(animator->IsInTransition());
  EXPECT_NEAR(hinge->LocalPosition().x, 0.3f, 1e-4f);
  EXPECT_NEAR(hinge->LocalScale().y, 1.0f, 1e-4f);
  struct Expected {
    float x;      // Idle, still playing, towards Close's 10
    float scale;  // only Close keys it: from where it stood
    float yaw;    // only Close turns the door: from 0 to 90 as a rotation
  };
  // The blend lasts 0.4, so a 0.1 frame adds a quarter of the weight. Idle keeps running
  // underneath: at weight 0.25 it stands at 0.4 and x = 2.8, at 0.5 it stands at 0.5 and x = 5.25.
  // The scale goes from 1 towards 3 and the yaw from 0 towards 90 by the same weights.
  const Expected frames[] = {{0.4f + 9.6f * 0.25f, 1.5f, 22.5f}, {0.5f + 9.5f * 0.5f, 2.0f, 45.0f}};
  for (const auto& expected : frames) {
    Step();
    EXPECT_NEAR(hinge->LocalPosition().x, expected.x, 1e-3f);
    EXPECT_NEAR(hinge->LocalScale().y, expected.scale, 1e-3f);
    EXPECT_NEAR(door->LocalEulerAngles().y, expected.yaw, 1e-2f);
  }
  // The weight reaches 1 in the second of these frames; the third shows Close alone.
  Step(3);
  EXPECT_FALSE(animator->IsInTransition());
  EXPECT_NEAR(hinge->LocalPosition().x, 10.0f, 1e-4f);
  EXPECT_NEAR(hinge->LocalScale().y, 3.0f, 1e-4f);
  EXPECT_NEAR(door->LocalEulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(AnimatorClipTest, BothStatesOfABlendCallTheirEventsInTimeOrder) {
  Step(2);
  animator->SetTrigger("Close");
  // In the third frame Idle goes from 0.4 to 0.5 and Close from 0.1 to 0.2. Closed falls 0.05 into
  // that frame and Tick at its end, so Closed is written first although Idle is the older state.
  Step(3);  // Idle ticks at 0.5 as it fades out, after Close's event at 0.15 in the same frame
  EXPECT_EQ(journal, (std::vector<std::string>{"Closed", "Tick"}));
}

TEST_F(AnimatorClipTest, ATransitionThatInterruptsABlendStartsFromThePoseAsItStands) {
  Step(2);
  animator->SetTrigger("Close");
  Step(3);  // halfway into the blend: x = 5.25
  animator->SetTrigger("Stop");
  // Without the interruption Idle would stand at 0.6 and the weight at 0.75, so x = 0.6 + 9.4 *
  // 0.75 = 7.65. The new blend begins at weight 0, so this pose shows unchanged.
  Step();  // the blend would reach 7.65 in this frame; Idle starts from there
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
  EXPECT_NEAR(hinge->LocalPosition().x, 0.6f + 9.4f * 0.75f, 1e-3f);
  Step();
  // The pose left behind is now a fixed value and no longer a playing state. Idle has restarted
  // and stands at 0.1, so a quarter of the way gives 7.65 - 7.55 * 0.25 = 5.7625.
  const float still = 0.6f + 9.4f * 0.75f;
  EXPECT_NEAR(hinge->LocalPosition().x, still + (0.1f - still) * 0.25f, 1e-3f);
}

// The copy must find its targets below itself. If it kept the original's, the original hinge would
// rise and the copied one would stay down.
TEST_F(AnimatorClipTest, AnInstantiatedAnimatorMovesTheChildrenOfItsCopy) {
  Step();
  auto& copy = Instantiate(animator->GameObject());
  auto* copiedHinge = copy.Transform().Find("Door/Hinge");
  ASSERT_NE(copiedHinge, nullptr);
  copy.GetComponent<Animator>()->Play("Open");
  Step(5);
  EXPECT_NEAR(copiedHinge->LocalPosition().y, 1.0f, 1e-4f);
  EXPECT_EQ(hinge->LocalPosition().y, 0.0f);
}

TEST_F(AnimatorClipTest, APathThatLeadsNowhereWritesNothingUntilItsObjectComes) {
  // The hinge pointer is not used after this, as its object goes with the frame.
  Destroy(hinge->GameObject());
  Step();  // the hinge goes at the end of this frame
  Step(2);
  auto& newHinge = SceneObject::Create("Hinge").Transform();
  newHinge.SetParent(door, false);
  // Idle's time ran on while the hinge was gone: this is the fourth frame, so the new hinge lands
  // at 0.4, not at the start of the swing.
  Step();
  EXPECT_NEAR(newHinge.LocalPosition().x, 0.4f, 1e-4f);
  EXPECT_EQ(CountLogs(LogKind::Error) + CountLogs(LogKind::Exception), 0);
}

class AnimatorClipFileTest : public WorldTest {
 protected:
  AnimatorClipFileTest() {
    folder_ = std::filesystem::temp_directory_path() /
              ("animator-clips-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_ / "Traps" / "Saw");
    // Resource paths start at this folder and leave out ".json", so the controller below is
    // "Traps/Saw/Saw".
    AppPaths::SetResourcesDirectory(folder_);
  }
  ~AnimatorClipFileTest() override {
    // Cleared before the folder is removed, as the static setting would otherwise reach into later
    // tests.
    AppPaths::SetResourcesDirectory(std::nullopt);
    std::filesystem::remove_all(folder_);
  }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(folder_ / "Traps" / "Saw" / (name + ".json")) << text;
  }
  std::filesystem::path folder_;
};

TEST_F(AnimatorClipFileTest, ClipsAreReadNextToTheirControllerAndABadOneIsLoggedAndPlaysEmpty) {
  // The controller has no "clips" list, so its clip names lead to files in its own folder. It
  // names no default state either, and the first one listed becomes the start.
  Write("Saw", R"({"parameters": [{"name": "Go", "type": "Trigger"}],
                   "states": [{"name": "Stay", "clip": "Stay"}, {"name": "Go", "clip": "Go"}],
                   "transitions": [{"from": "Stay", "to": "Go", "conditions": [{"parameter": "Go"}]}]})");
  Write("Go", R"({"length": 0.5, "loop": true,
                  "curves": [{"path": "Blade", "property": "localEulerAngles.z", "keys": [[0, 0], [0.5, 360]]}]})");
  // This clip is refused for its property name; the controller still loads and keeps the state.
  Write("Stay", R"({"curves": [{"path": "Blade", "property": "localPosition.q", "keys": [[0, 0]]}]})");
  auto& saw = SceneObject::Create("saw");
  auto& blade = SceneObject::Create("Blade").Transform();
  blade.SetParent(&saw.Transform());
  auto& animator = saw.AddComponent<Animator>(AnimatorController::Load("Traps/Saw/Saw"));
  EXPECT_EQ(CountLogs(LogKind::Error), 1);
  EXPECT_TRUE(Logged(LogKind::Error, "Animation clip 'Traps/Saw/Stay' is not valid: unknown property 'localPosition.q'"));
  ASSERT_EQ(animator.CurrentStateName(), "Stay");
  // The refused clip counts as an empty one, so its state has no length. The frames below must
  // pass through it without turning the blade.
  EXPECT_FLOAT_EQ(animator.CurrentStateLength(), 0.0f);
  world_.StepFrames(3, 0.1);
  EXPECT_EQ(blade.LocalRotation(), Quaternion::Identity());
  animator.SetTrigger("Go");
  // 0.1 of 0.5 s is a fifth of 360 degrees, hence 72. The keys have to be blended as angles: as
  // rotations 0 and 360 are the same, and the blade would not turn.
  world_.StepFrames(2, 0.1);  // switches, then 0.1 s of a 0.5 s turn
  EXPECT_EQ(animator.CurrentStateName(), "Go");
  EXPECT_FLOAT_EQ(animator.CurrentStateLength(), 0.5f);
  EXPECT_NEAR(Quaternion::Angle(blade.LocalRotation(), Quaternion::Euler(0, 0, 72)), 0.0f, 0.1f);
}

}  // namespace
}  // namespace Engine::Testing
