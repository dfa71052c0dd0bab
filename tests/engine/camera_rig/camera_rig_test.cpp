/*
 * Drives virtual cameras through a stepped world and reads the outcome from the one real camera.
 * On each frame the brain picks a live virtual camera by priority, cuts or blends to it, and the
 * resulting pose and field of view appear on the camera component. Tests change priorities,
 * targets or an animator state, step a frame so the change is noticed, then step further to sample
 * the blend. The state-driven camera repeats the same choice and blend one level down, among its
 * own children.
 */
#include <gtest/gtest.h>

#include <string>

#include <glm/gtc/epsilon.hpp>

#include "engine/camera_rig/camera_brain.h"
#include "engine/camera_rig/state_driven_camera.h"
#include "engine/camera_rig/target_group.h"
#include "engine/camera_rig/virtual_camera.h"
#include "engine/render/camera.h"
#include "engine/time/time.h"
#include "tests/engine/scene/scene_test_support.h"

namespace Engine::Testing {
namespace {

// 50 frames make one second, so n frames into a one-second linear blend the weight is n / 50.
constexpr double kFrame = 0.02;

// Gives each test a tagged main camera with a brain and a linear one-second default blend, so
// expected positions can be worked out from the frame count. Tests that need other timing replace
// the default blend before the first switch.
class CameraRigTest : public WorldTest {
 protected:
  CameraRigTest() {
    auto& object = SceneObject::Create("Main Camera");
    object.SetTag("MainCamera");
    camera_ = &object.AddComponent<Camera>();
    brain_ = &object.AddComponent<CameraBrain>();
    brain_->blends.defaultBlend = {CameraBlendDefinition::Style::Linear, 1.0f};
  }

  // A camera parked at a fixed point: no targets, so its state is its object's pose.
  VirtualCamera& Parked(const std::string& name, glm::vec3 position, int priority, float fov = 60.0f) {
    auto& object = SceneObject::Create(name);
    object.Transform().SetPosition(position);
    auto& camera = object.AddComponent<VirtualCamera>();
    camera.priority = priority;
    camera.lens.fieldOfView = fov;
    return camera;
  }

  glm::vec3 CameraPosition() const { return camera_->Transform().Position(); }

  // Both point to components of the main camera's scene object; the fixture never deletes them.
  Camera* camera_ = nullptr;
  CameraBrain* brain_ = nullptr;
};

// The default blend lasts a second, yet the first live camera appears at once, since there is no
// earlier one to blend from.
TEST_F(CameraRigTest, TheHighestPriorityCameraIsLiveAndTheFirstOneCuts) {
  Parked("low", {0, 0, 0}, 5);
  auto& high = Parked("high", {10, 0, 0}, 20, 40.0f);
  world_.StepFrame(kFrame);
  EXPECT_EQ(brain_->ActiveVirtualCamera(), &high);
  EXPECT_FALSE(brain_->IsBlending());
  EXPECT_EQ(CameraPosition(), glm::vec3(10, 0, 0));
  EXPECT_FLOAT_EQ(camera_->fieldOfView, 40.0f);
}

TEST_F(CameraRigTest, APrioritySwitchBlendsOverTheBlendTime) {
  auto& a = Parked("a", {0, 0, 0}, 10, 60.0f);
  auto& b = Parked("b", {10, 0, 0}, 5, 30.0f);
  // Makes a live before the switch. Without this frame b would be the first camera chosen and
  // would cut.
  world_.StepFrame(kFrame);
  ASSERT_EQ(brain_->ActiveVirtualCamera(), &a);

  VirtualCameraBase* activatedIn = nullptr;
  VirtualCameraBase* activatedOut = nullptr;
  brain_->CameraActivated += [&](VirtualCameraBase* in, VirtualCameraBase* out) {
    activatedIn = in;
    activatedOut = out;
  };
  b.priority = 50;
  world_.StepFrame(kFrame);
  EXPECT_EQ(activatedIn, &b);
  EXPECT_EQ(activatedOut, &a);
  EXPECT_TRUE(brain_->IsBlending());

  struct Checkpoint {
    int framesAfterSwitch;
    float expectedX;
  };
  // Frames count from the one that noticed the switch, where the blend is still at 0. After 25
  // frames, 0.5 s of 1 s have passed and x is 5.
  const Checkpoint checkpoints[] = {{0, 0.0f}, {10, 2.0f}, {25, 5.0f}, {40, 8.0f}};
  int stepped = 0;
  for (const auto& c : checkpoints) {
    // Steps only the difference from the last checkpoint: 0, 10, 15 and 15 frames.
    world_.StepFrames(c.framesAfterSwitch - stepped, kFrame);
    stepped = c.framesAfterSwitch;
    EXPECT_NEAR(CameraPosition().x, c.expectedX, 1e-3f) << c.framesAfterSwitch << " frames into the blend";
    // The lens falls from 60 to 30 degrees while x goes from 0 to 10, which is 3 degrees per unit:
    // at x = 2 it is 54.
    EXPECT_NEAR(camera_->fieldOfView, 60.0f - 3.0f * c.expectedX, 1e-3f);
  }
  // The last 10 frames complete the second, after which the brain must drop the blend and rest on
  // b.
  world_.StepFrames(50 - stepped, kFrame);
  EXPECT_FALSE(brain_->IsBlending());
  EXPECT_NEAR(CameraPosition().x, 10.0f, 1e-4f);
}

TEST_F(CameraRigTest, EaseInOutStartsAndEndsSlowly) {
  brain_->blends.defaultBlend = {CameraBlendDefinition::Style::EaseInOut, 1.0f};
  Parked("a", {0, 0, 0}, 10);
  auto& b = Parked("b", {10, 0, 0}, 5);
  world_.StepFrame(kFrame);
  b.priority = 50;
  world_.StepFrame(kFrame);
  world_.StepFrames(10, kFrame);  // 0.2 of the way in time
  // The curve is t * t * (3 - 2t). At t = 0.2 it gives 0.104, so x is 1.04 where a linear blend
  // would be at 2.
  EXPECT_NEAR(CameraPosition().x, 10.0f * (0.2f * 0.2f * (3 - 0.4f)), 1e-3f);
  world_.StepFrames(15, kFrame);  // halfway
  EXPECT_NEAR(CameraPosition().x, 5.0f, 1e-3f);
}

TEST_F(CameraRigTest, ACustomBlendBetweenNamedCamerasWinsAndACutIsImmediate) {
  // The entry has a direction: it covers a to b, and the way back falls to the default blend.
  brain_->blends.custom.push_back({"a", "b", {CameraBlendDefinition::Style::Cut, 0.0f}});
  auto& a = Parked("a", {0, 0, 0}, 10);
  auto& b = Parked("b", {10, 0, 0}, 5);
  world_.StepFrame(kFrame);
  b.priority = 50;
  world_.StepFrame(kFrame);
  EXPECT_FALSE(brain_->IsBlending());
  EXPECT_EQ(CameraPosition(), glm::vec3(10, 0, 0));
  b.priority = 1;  // back to a: no custom entry, the default blend
  world_.StepFrame(kFrame);
  EXPECT_TRUE(brain_->IsBlending());
  EXPECT_EQ(brain_->ActiveVirtualCamera(), &a);
}

TEST_F(CameraRigTest, DisablingTheLiveCameraHandsOverAndEqualPrioritiesPreferTheLatest) {
  auto& first = Parked("first", {1, 0, 0}, 10);
  auto& second = Parked("second", {2, 0, 0}, 10);
  world_.StepFrame(kFrame);
  EXPECT_EQ(brain_->ActiveVirtualCamera(), &second);
  second.SetEnabled(false);
  world_.StepFrame(kFrame);
  EXPECT_EQ(brain_->ActiveVirtualCamera(), &first);
  // Priorities are still equal, so being switched on is enough for it to take over again from the
  // first.
  second.SetEnabled(true);
  world_.StepFrame(kFrame);
  EXPECT_EQ(brain_->ActiveVirtualCamera(), &second);
}

TEST_F(CameraRigTest, FollowDampingConvergesOnTheOffsetPerAxis) {
  auto& target = SceneObject::Create("car");
  auto& camera = Parked("follow", {0, 0, 0}, 10);
  camera.follow = &target.Transform();
  camera.followOffset = {0, 3, -8};
  // Larger values approach more slowly and 0 follows without lag. The three axes differ so that a
  // mix-up between them would show.
  camera.damping = {0.5f, 0.0f, 1.0f};
  world_.StepFrame(kFrame);
  EXPECT_EQ(CameraPosition(), glm::vec3(0, 3, -8));  // the first frame snaps

  target.Transform().SetPosition({10, 10, 10});
  world_.StepFrame(kFrame);
  EXPECT_FLOAT_EQ(CameraPosition().y, 13.0f);  // no damping on y
  EXPECT_LT(CameraPosition().x, 10.0f);
  // Both gaps are 10 wide, x from 0 to 10 and z from -8 to 2, so the distances covered compare
  // directly.
  EXPECT_GT(CameraPosition().x - 0.0f, CameraPosition().z - (-8.0f));  // x damps faster than z

  // With the frame stepped above this makes 25 frames, or 0.5 s, the damping value of x. One per
  // cent of its gap of 10 is 0.1.
  world_.StepFrames(24, kFrame);  // 0.5 s: x within 1 % of its gap
  EXPECT_NEAR(CameraPosition().x, 10.0f, 0.1f + 1e-3f);
  // An exponential approach that leaves 1 % after 1 s still leaves 10 % after 0.5 s, here about
  // 1.0, well above the limit.
  EXPECT_GT(std::abs(CameraPosition().z - 2.0f), 0.5f);
  world_.StepFrames(200, kFrame);
  EXPECT_TRUE(glm::all(glm::epsilonEqual(CameraPosition(), glm::vec3(10, 13, 2), 1e-3f)));
}

TEST_F(CameraRigTest, LockToTargetTurnsTheOffsetWithTheTarget) {
  auto& target = SceneObject::Create("car");
  target.Transform().SetEulerAngles({0, 90, 0});  // facing +x
  auto& camera = Parked("follow", {0, 0, 0}, 10);
  camera.follow = &target.Transform();
  camera.bindingMode = VirtualCamera::BindingMode::LockToTarget;
  // Behind the target in its own frame. Turned by 90 degrees, its forward axis is +x, so 5 behind
  // it is x = -5.
  camera.followOffset = {0, 0, -5};
  world_.StepFrame(kFrame);
  EXPECT_TRUE(glm::all(glm::epsilonEqual(CameraPosition(), glm::vec3(-5, 0, 0), 1e-4f)));
}

TEST_F(CameraRigTest, LookAtAimsAtTheTargetPlusItsTrackedOffset) {
  auto& target = SceneObject::Create("finish");
  target.Transform().SetPosition({0, 0, 20});
  auto& camera = Parked("look", {0, 0, 0}, 10);
  camera.lookAt = &target.Transform();
  camera.trackedObjectOffset = {0, 20, -20};  // aims at (0, 20, 0): straight up
  world_.StepFrame(kFrame);
  // Straight up is parallel to the world's up axis, where a look rotation has no natural sideways
  // direction, yet forward must still be exact.
  EXPECT_TRUE(glm::all(glm::epsilonEqual(camera_->Transform().Forward(), glm::vec3(0, 1, 0), 1e-4f)));
  camera.trackedObjectOffset = {0, 0, 0};
  world_.StepFrame(kFrame);
  EXPECT_TRUE(glm::all(glm::epsilonEqual(camera_->Transform().Forward(), glm::vec3(0, 0, 1), 1e-4f)));
}

TEST_F(CameraRigTest, TargetGroupCentreIsTheWeightedMeanAndTheCameraFramesIt) {
  auto& groupObject = SceneObject::Create("Cars");
  auto& group = groupObject.AddComponent<TargetGroup>();
  auto& player = SceneObject::Create("player");
  auto& opponent = SceneObject::Create("opponent");
  auto& gone = SceneObject::Create("gone");
  player.Transform().SetPosition({0, 0, 0});
  opponent.Transform().SetPosition({12, 0, 0});
  group.AddMember(player.Transform(), 2.0f, 1.0f);
  group.AddMember(opponent.Transform(), 1.0f, 2.0f);
  group.AddMember(gone.Transform(), 5.0f, 0.0f);
  // A destroyed member must drop out of the mean, or its weight of 5 would pull the centre away.
  // What remains is (0 * 2 + 12 * 1) / 3 = 4.
  Destroy(gone);
  world_.StepFrame(kFrame);
  EXPECT_TRUE(glm::all(glm::epsilonEqual(group.Centre(), glm::vec3(4, 0, 0), 1e-5f)));
  // The radius is the largest distance plus member radius: the player reaches only 4 + 1 = 5.
  EXPECT_FLOAT_EQ(group.BoundingRadius(), 10.0f);  // 8 to the opponent plus its radius 2

  auto& camera = Parked("group camera", {0, 0, 0}, 10);
  // The camera follows the group's own transform, so the expected x of 4 shows that the group
  // moves its object to the centre.
  camera.follow = &groupObject.Transform();
  camera.followOffset = {0, 0, -10};
  camera.damping = glm::vec3(0.0f);
  world_.StepFrame(kFrame);
  EXPECT_TRUE(glm::all(glm::epsilonEqual(CameraPosition(), glm::vec3(4, 0, -10), 1e-4f)));

  // Adding a known transform again replaces its entry. A second entry of weight 0 would leave the
  // centre at 4. No frame is stepped in between, so Centre has to answer with the new weights at
  // once.
  group.AddMember(player.Transform(), 0.0f);  // weighs nothing now
  EXPECT_TRUE(glm::all(glm::epsilonEqual(group.Centre(), glm::vec3(12, 0, 0), 1e-5f)));
}

TEST_F(CameraRigTest, TheStateDrivenCameraFollowsTheAnimatorStateWithPerStateBlends) {
  std::string state = "Start";
  auto& selectorObject = SceneObject::Create("States");
  auto& selector = selectorObject.AddComponent<StateDrivenCamera>();
  // Reads the local variable by reference, so assigning to state and stepping a frame is all it
  // takes to switch.
  selector.stateSource = [&] { return state; };
  selector.blends.defaultBlend = {CameraBlendDefinition::Style::Linear, 1.0f};
  // Blend entries go by camera names, not state names: the state Drive selects the camera
  // gameplay.
  selector.blends.custom.push_back({"start", "gameplay", {CameraBlendDefinition::Style::Linear, 0.5f}});
  auto makeChild = [&](const std::string& name, glm::vec3 position) -> VirtualCamera& {
    auto& child = Parked(name, position, 10);
    child.Transform().SetParent(&selectorObject.Transform());
    return child;
  };
  auto& start = makeChild("start", {0, 0, 0});
  auto& gameplay = makeChild("gameplay", {10, 0, 0});
  auto& finish = makeChild("finish", {0, 10, 0});
  selector.instructions = {{"Start", &start}, {"Drive", &gameplay}, {"Finish", &finish}};
  // Stands far away at x = 100, so a wrong choice by the brain would be plain in the position.
  Parked("standby", {100, 0, 0}, 1);

  world_.StepFrame(kFrame);
  EXPECT_EQ(brain_->ActiveVirtualCamera(), &selector);  // children are not the brain's to choose
  EXPECT_EQ(selector.LiveChild(), &start);
  EXPECT_EQ(CameraPosition(), glm::vec3(0, 0, 0));

  state = "Drive";
  world_.StepFrame(kFrame);
  EXPECT_EQ(selector.LiveChild(), &gameplay);
  world_.StepFrames(10, kFrame);  // 0.2 s of a 0.5 s blend
  // 0.2 / 0.5 = 0.4 of the way to x = 10.
  EXPECT_NEAR(CameraPosition().x, 4.0f, 1e-3f);
  world_.StepFrames(15, kFrame);
  EXPECT_NEAR(CameraPosition().x, 10.0f, 1e-4f);

  state = "Finish";
  world_.StepFrame(kFrame);
  // No custom entry covers gameplay to finish, so the one-second default applies, and halfway from
  // (10, 0, 0) to (0, 10, 0) is (5, 5, 0).
  world_.StepFrames(25, kFrame);  // default blend: halfway after 0.5 s
  EXPECT_NEAR(CameraPosition().x, 5.0f, 1e-3f);
  EXPECT_NEAR(CameraPosition().y, 5.0f, 1e-3f);

  state = "Unknown";  // a state without a camera falls back to the first child
  world_.StepFrames(60, kFrame);
  EXPECT_EQ(selector.LiveChild(), &start);
}

// A behaviour that counts how often its object was switched on.
class EnableCounter final : public Behaviour {
 public:
  int enables = 0;

 protected:
  void OnEnable() override { ++enables; }
};

TEST_F(CameraRigTest, ASelectorThatOwnsItsChildrenKeepsOnlyTheLiveAndTheOutgoingActive) {
  std::string state = "Start";
  auto& selectorObject = SceneObject::Create("States");
  auto& selector = selectorObject.AddComponent<StateDrivenCamera>();
  // From here on the selector switches its children's objects on and off itself, where otherwise
  // they would all stay active.
  selector.activateLiveChildOnly = true;
  selector.stateSource = [&] { return state; };
  selector.blends.defaultBlend = {CameraBlendDefinition::Style::Linear, 0.5f};
  auto makeChild = [&](const std::string& name, glm::vec3 position) -> VirtualCamera& {
    auto& child = Parked(name, position, 10);
    child.Transform().SetParent(&selectorObject.Transform());
    return child;
  };
  auto& start = makeChild("start", {0, 0, 0});
  auto& gameplay = makeChild("gameplay", {10, 0, 0});
  auto& finish = makeChild("finish", {0, 10, 0});
  // Sits on the child's own object, so it counts how often the selector wakes that object.
  auto& startCounter = start.GameObject().AddComponent<EnableCounter>();
  selector.instructions = {{"Start", &start}, {"Drive", &gameplay}, {"Finish", &finish}};

  world_.StepFrame(kFrame);
  EXPECT_EQ(selector.LiveChild(), &start);
  EXPECT_TRUE(start.GameObject().ActiveSelf());
  EXPECT_FALSE(gameplay.GameObject().ActiveSelf());
  EXPECT_FALSE(finish.GameObject().ActiveSelf());

  // An inactive child is chosen by its state, woken, and the one it replaces stays on for the blend.
  state = "Drive";
  world_.StepFrame(kFrame);
  EXPECT_EQ(selector.LiveChild(), &gameplay);
  EXPECT_TRUE(gameplay.GameObject().ActiveSelf());
  EXPECT_TRUE(start.GameObject().ActiveSelf());
  world_.StepFrames(10, kFrame);
  EXPECT_NEAR(CameraPosition().x, 4.0f, 1e-3f);  // the woken camera blends from where it stands
  // 30 frames are 0.6 s, past the end of the 0.5 s blend, and only then may the outgoing child be
  // switched off.
  world_.StepFrames(20, kFrame);
  EXPECT_FALSE(start.GameObject().ActiveSelf());
  EXPECT_NEAR(CameraPosition().x, 10.0f, 1e-4f);

  // Each return of its state is a new activation of the child's components.
  state = "Start";
  world_.StepFrames(30, kFrame);
  EXPECT_EQ(selector.LiveChild(), &start);
  // One for the first activation and one for the return to Start.
  EXPECT_EQ(startCounter.enables, 2);
  EXPECT_FALSE(gameplay.GameObject().ActiveSelf());

  // A child whose camera is switched off is never chosen, and an unknown state keeps the first.
  start.SetEnabled(false);
  state = "Unknown";
  world_.StepFrames(30, kFrame);
  // The fallback passes over the disabled start and lands on gameplay, the next child, although
  // its object was inactive until then.
  EXPECT_EQ(selector.LiveChild(), &gameplay);
}

TEST_F(CameraRigTest, IgnoringTimeScaleKeepsTheBlendInRealTime) {
  Parked("a", {0, 0, 0}, 10);
  auto& b = Parked("b", {10, 0, 0}, 5);
  world_.StepFrame(kFrame);
  Time::SetTimeScale(0.5f);
  b.priority = 50;
  world_.StepFrame(kFrame);
  world_.StepFrames(25, kFrame);
  // 25 frames are 0.5 s, and a time scale of 0.5 makes 0.25 s of them.
  EXPECT_NEAR(CameraPosition().x, 2.5f, 1e-3f);  // scaled: a quarter of the way
  // Changing this in mid-blend affects only the frames that follow: 0.25 s is already done, and
  // 0.5 s of real time brings it to 0.75.
  brain_->ignoreTimeScale = true;
  world_.StepFrames(25, kFrame);
  EXPECT_NEAR(CameraPosition().x, 7.5f, 1e-3f);
}

}  // namespace
}  // namespace Engine::Testing
