/*
 * Drives the duel's cameras through simulated time and checks the boost zoom on the pull camera's
 * field of view, the table that hands out follow and look-at targets, and the start camera's
 * fly-in. Cameras are built switched off, given their fields and then switched on, because the
 * enable is what registers them, reads their defaults or starts their flight. The gameplay camera
 * finds the pull camera through the static gameplayVirtualCamera, and the fly-in reports through
 * static events and a static flag, so these are shared by all the objects of a test. Results are
 * read after Seconds or Steps has moved the world on.
 */
#include <gtest/gtest.h>

#include <string>

#include <glm/glm.hpp>

#include "engine/camera_rig/camera_brain.h"
#include "engine/camera_rig/virtual_camera.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scene_functions.h"
#include "engine/scene/world.h"
#include "game/duel/camera/camera_look_at_objects.h"
#include "game/duel/camera/camera_look_at_setter.h"
#include "game/duel/camera/gameplay_camera.h"
#include "game/duel/camera/gameplay_virtual_camera.h"
#include "game/duel/camera/start_camera_animation.h"
#include "tests/game/duel/duel_world_test.h"

namespace GameTesting {
namespace {

using Game::GameCore::Utils::GameplayCamera;
using Game::Gameplay::CameraLookAtObjects;
using Game::Gameplay::CameraLookAtSetter;
using Game::Gameplay::GameplayVirtualCamera;
using Game::Gameplay::StartCameraAnimation;
using LookAt = CameraLookAtSetter::LookAtObject;

// Margin for values reached by stepping time. The fly-in's end points are compared exactly
// instead, since a flight has to land on its configured offsets.
constexpr float kTolerance = 1e-3f;

// The real camera with its brain and the gameplay camera, and a pull camera at 60 degrees.
class GameplayCameraTest : public DuelWorldTest {
 protected:
  // No pull camera is made here, so a test that skips PullCamera covers the case where there is
  // nothing to zoom.
  GameplayCameraTest() {
    auto& main = Engine::SceneObject::Create("Gameplay Camera");
    main.AddComponent<Engine::Camera>();
    main.AddComponent<Engine::CameraBrain>();
    camera = &main.AddComponent<GameplayCamera>();
  }

  // Made switched off, so that its fields are set before its first enable.
  Engine::VirtualCamera& PullCamera(float fov = 60.0f) {
    auto& object = Engine::SceneObject::Create("Pull Camera");
    object.SetActive(false);
    auto& virtualCamera = object.AddComponent<Engine::VirtualCamera>();
    virtualCamera.lens.fieldOfView = fov;
    virtualCamera.followOffset = {0.0f, 6.0f, -12.0f};
    pull = &object.AddComponent<GameplayVirtualCamera>();
    // This enable records the lens and offset set above as the defaults that the zoom starts from
    // and returns to. Values set after it would not be part of those defaults.
    object.SetActive(true);
    return virtualCamera;
  }

  GameplayCamera* camera = nullptr;
  // Stays null until PullCamera runs, and then points at the component it made last.
  GameplayVirtualCamera* pull = nullptr;
};

TEST_F(GameplayCameraTest, TheEnabledPullCameraRegistersWithItsLensAndOffsetAsDefaults) {
  auto& virtualCamera = PullCamera(55.0f);
  EXPECT_EQ(GameplayCamera::gameplayVirtualCamera.Get(), pull);
  EXPECT_FLOAT_EQ(pull->defaultFov, 55.0f);
  EXPECT_EQ(pull->defaultTrasposerOffset, glm::vec3(0.0f, 6.0f, -12.0f));
  EXPECT_EQ(pull->VirtualCamera(), &virtualCamera);
  EXPECT_EQ(camera->Camera(), camera->GameObject().GetComponent<Engine::Camera>());
}

// One boost and release. Progress t rises by boostSeconds / 2, is held at 1, then falls by
// releaseSeconds / 2, and the expected view is defaultFov - delta * t, not below 0. For
// "AWiderZoom" t = 0.75 - 0.25 = 0.5, so 40 - 6 * 0.5 = 37.
struct ZoomCase {
  const char* name;
  float defaultFov;
  float delta;
  double boostSeconds;
  double releaseSeconds;
  float expectedFov;
};
// The test framework finds this overload by argument-dependent lookup and prints the case's name
// in place of its raw bytes.
void PrintTo(const ZoomCase& c, std::ostream* out) { *out << c.name; }

class BoostZoomTest : public GameplayCameraTest, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(BoostZoomTest, TheFieldOfViewNarrowsWhileBoostingAndWidensBack) {
  const ZoomCase& c = GetParam();
  auto& virtualCamera = PullCamera(c.defaultFov);
  camera->boostZoomTargetDelta = c.delta;
  camera->OnBoostOn();
  Seconds(c.boostSeconds);
  camera->OnBoostOff();
  Seconds(c.releaseSeconds);
  EXPECT_NEAR(virtualCamera.lens.fieldOfView, c.expectedFov, kTolerance);
  // Progress has to stay clamped. Five seconds of boost would otherwise bring it to 2.5, and a
  // one-second release would only bring it down to 2, still fully zoomed.
  EXPECT_GE(camera->t, 0.0f);
  EXPECT_LE(camera->t, 1.0f);
}

// The default curve is a straight line over the two seconds of the zoom.
INSTANTIATE_TEST_SUITE_P(
    Boost, BoostZoomTest,
    ::testing::Values(ZoomCase{"HalfAZoom", 60.0f, 2.0f, 1.0, 0.0, 59.0f},
                      ZoomCase{"FullZoomHolds", 60.0f, 2.0f, 5.0, 0.0, 58.0f},
                      ZoomCase{"ReleasedHalfway", 60.0f, 2.0f, 5.0, 1.0, 59.0f},
                      ZoomCase{"ReleasedLongAgo", 60.0f, 2.0f, 5.0, 3.0, 60.0f},
                      ZoomCase{"NeverBelowZero", 1.5f, 2.0f, 3.0, 0.0, 0.0f},
                      ZoomCase{"AWiderZoom", 40.0f, 6.0f, 1.5, 0.5, 37.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameplayCameraTest, ReleasingTheBoostReturnsAlongTheSameCurve) {
  auto& virtualCamera = PullCamera(60.0f);
  // An eased curve makes the path through the curve visible: a plain linear zoom would read 59.5
  // after half a second, with 2 degrees times a progress of 0.25.
  camera->zoomCurve = Engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
  camera->OnBoostOn();
  Seconds(0.5);
  const float zoomingIn = virtualCamera.lens.fieldOfView;
  EXPECT_NEAR(zoomingIn, 60.0f - 2.0f * camera->zoomCurve.Evaluate(0.25f), kTolerance);
  // Together with the first half second this passes the two seconds of the zoom, so the release
  // starts from a progress held at 1, and 1.5 s of it takes 0.75 away.
  Seconds(2.0);
  camera->OnBoostOff();
  Seconds(1.5);  // back at a quarter of the zoom, where the way in was after half a second
  EXPECT_NEAR(virtualCamera.lens.fieldOfView, zoomingIn, kTolerance);
}

TEST_F(GameplayCameraTest, ASwitchedOffPullCameraKeepsItsTrueDefaultsForTheNextFight) {
  auto& virtualCamera = PullCamera(60.0f);
  camera->OnBoostOn();
  Seconds(3.0);
  ASSERT_NEAR(virtualCamera.lens.fieldOfView, 58.0f, kTolerance);
  // The fight ends while the player still boosts: the rig switches the camera off and on again.
  pull->GameObject().SetActive(false);
  // The release arrives while the pull camera is off, so the zoom cannot have run back by the time
  // the camera is enabled again.
  camera->OnBoostOff();
  pull->GameObject().SetActive(true);
  // An enable that took the lens as it was left would record 58 as the default, and each such
  // fight would narrow the view by another 2 degrees.
  EXPECT_FLOAT_EQ(pull->defaultFov, 60.0f);
  Seconds(3.0);
  EXPECT_NEAR(virtualCamera.lens.fieldOfView, 60.0f, kTolerance);
}

TEST_F(GameplayCameraTest, WithoutAPullCameraNothingZooms) {
  camera->OnBoostOn();
  Seconds(1.0);
  // Progress waits at 0 while there is no pull camera, but the boost request itself is still
  // recorded.
  EXPECT_FLOAT_EQ(camera->t, 0.0f);
  EXPECT_TRUE(camera->isBoostOn);
}

TEST_F(GameplayCameraTest, TheLookAtTableAimsEachSetterAtTheFirstPointerOfItsKind) {
  auto& tableObject = Engine::SceneObject::Create("Look At Objects");
  auto& table = tableObject.AddComponent<CameraLookAtObjects>();
  auto& player = Engine::SceneObject::Create("Player").Transform();
  auto& opponent = Engine::SceneObject::Create("Opponent").Transform();
  auto& group = Engine::SceneObject::Create("Cars").Transform();
  // A duplicate entry of the Player kind. No case expects it, so a lookup that took the last match
  // would fail the first two cases.
  auto& later = Engine::SceneObject::Create("Second Player").Transform();
  // The table is filled before any setter is enabled, since a setter resolves its targets when it
  // is switched on.
  table.lookAtPointers = {{LookAt::Player, &player},
                          {LookAt::Opponent, &opponent},
                          {LookAt::CarsTargetGroup, &group},
                          {LookAt::Player, &later}};

  struct Case {
    LookAt follow;
    LookAt lookAt;
    Engine::Transform* expectedFollow;
    Engine::Transform* expectedLookAt;
  };
  const Case cases[] = {
      {LookAt::Player, LookAt::CarsTargetGroup, &player, &group},
      {LookAt::Opponent, LookAt::Player, &opponent, &player},
      // The finish has no pointer: the camera is left without that target.
      {LookAt::Finish, LookAt::Opponent, nullptr, &opponent},
  };
  for (const auto& c : cases) {
    auto& object = Engine::SceneObject::Create("Virtual Camera");
    object.SetActive(false);
    auto& virtualCamera = object.AddComponent<Engine::VirtualCamera>();
    auto& setter = object.AddComponent<CameraLookAtSetter>();
    setter.followObject = c.follow;
    setter.lookAtObject = c.lookAt;
    // Both kinds are set by now. Enabling the setter looks them up and writes the results to the
    // virtual camera beside it.
    object.SetActive(true);
    EXPECT_EQ(virtualCamera.follow.Get(), c.expectedFollow);
    EXPECT_EQ(virtualCamera.lookAt.Get(), c.expectedLookAt);
  }
  // A kind without an entry gives null rather than some other pointer, which is why the Finish
  // case above ends with an empty follow target.
  EXPECT_EQ(table.GetLookAtObject(LookAt::Finish), nullptr);
}

// The start camera's fly-in, with counters on its process-wide events.
class StartCameraAnimationTest : public GameplayCameraTest {
 protected:
  // The events are static, so the counters take in each start camera of the test, copies included.
  StartCameraAnimationTest() {
    started_ = StartCameraAnimation::AnimationStarted.Connect([this] { ++started; });
    completed_ = StartCameraAnimation::AnimationCompleted.Connect([this] { ++completed; });
  }

  // A start camera with damping 1, 2, 3, flying in over one second, linearly.
  StartCameraAnimation& StartCamera() {
    auto& object = Engine::SceneObject::Create("Start Camera");
    object.SetActive(false);
    startCamera = &object.AddComponent<Engine::VirtualCamera>();
    // Three different values, so that a restore that mixed up the axes or wrote a single value
    // would show.
    startCamera->damping = {1.0f, 2.0f, 3.0f};
    auto& flyIn = object.AddComponent<StartCameraAnimation>();
    flyIn.startOffset = {0.0f, 20.0f, -40.0f};
    flyIn.endOffset = {0.0f, 4.0f, -10.0f};
    flyIn.lookAtOffsetStart = {0.0f, 10.0f, 0.0f};
    flyIn.lookAtOffsetEnd = {0.0f, 0.0f, 0.0f};
    flyIn.followEase = Engine::Ease::Linear;
    flyIn.lookAtEase = Engine::Ease::Linear;
    flyIn.duration = 1.0f;
    // Returned still switched off: the caller's first SetActive(true) starts the flight.
    return flyIn;
  }

  int started = 0;
  int completed = 0;
  Engine::VirtualCamera* startCamera = nullptr;

 private:
  // The handlers capture this fixture, so their subscriptions may not outlive it; the connections
  // are held as its members.
  Engine::Connection started_;
  Engine::Connection completed_;
};

TEST_F(StartCameraAnimationTest, EachEnableFliesInWithoutDampingAndAnnouncesStartAndEnd) {
  auto& flyIn = StartCamera();
  EXPECT_FALSE(StartCameraAnimation::isAnimating());

  // Two flights of the same component show that the second starts from the start offsets again,
  // not from where the first one landed.
  for (int flight = 1; flight <= 2; ++flight) {
    flyIn.GameObject().SetActive(true);
    EXPECT_EQ(started, flight);
    EXPECT_TRUE(StartCameraAnimation::isAnimating());
    EXPECT_EQ(startCamera->followOffset, flyIn.startOffset);
    EXPECT_EQ(startCamera->trackedObjectOffset, flyIn.lookAtOffsetStart);
    // Damping is zero for the length of the flight, so that smoothing does not trail behind the
    // animated offsets. The camera's own values come back on landing.
    EXPECT_EQ(startCamera->damping, glm::vec3(0.0f));

    Seconds(0.5);
    // Half of a linear second is half of the way: y goes from 20 to 4 and reads 12, z goes from
    // -40 to -10 and reads -25, and the look-at height goes from 10 to 0 and reads 5.
    EXPECT_NEAR(startCamera->followOffset.y, 12.0f, kTolerance);
    EXPECT_NEAR(startCamera->followOffset.z, -25.0f, kTolerance);
    EXPECT_NEAR(startCamera->trackedObjectOffset.y, 5.0f, kTolerance);
    EXPECT_EQ(completed, flight - 1);

    Seconds(0.5);
    EXPECT_EQ(completed, flight);
    EXPECT_FALSE(StartCameraAnimation::isAnimating());
    EXPECT_EQ(startCamera->followOffset, flyIn.endOffset);
    EXPECT_EQ(startCamera->trackedObjectOffset, flyIn.lookAtOffsetEnd);
    EXPECT_EQ(startCamera->damping, glm::vec3(1.0f, 2.0f, 3.0f));
    // The flight starts on an enable, so the camera has to be switched off before the next pass
    // can start another.
    flyIn.GameObject().SetActive(false);
  }
}

TEST_F(StartCameraAnimationTest, AFlightCutShortByANewOneGivesTheCameraItsOwnDampingBack) {
  auto& flyIn = StartCamera();
  flyIn.GameObject().SetActive(true);
  Seconds(0.4);
  // The cut comes while the damping is zero. If the next enable took that zero for the camera's
  // own damping, the landing would restore zero, which the last check of this test would catch.
  flyIn.GameObject().SetActive(false);
  flyIn.GameObject().SetActive(true);
  EXPECT_EQ(started, 2);
  EXPECT_EQ(startCamera->followOffset, flyIn.startOffset);
  // The first flight would have ended 0.6 s into the second one. If it were still running, it
  // would have cleared the flag by now.
  Seconds(0.9);
  EXPECT_TRUE(StartCameraAnimation::isAnimating()) << "the new flight lasts its whole second";
  Seconds(0.2);
  // Two starts but one completion: a flight that is cut short announces no end.
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(StartCameraAnimation::isAnimating());
  EXPECT_EQ(startCamera->damping, glm::vec3(1.0f, 2.0f, 3.0f));
}

TEST_F(StartCameraAnimationTest, CopiesFlyAndZoomTheirOwnCameras) {
  auto& flyIn = StartCamera();
  flyIn.GameObject().SetActive(true);
  Seconds(0.5);
  // Copied in mid-flight, when the original's offset is halfway and its damping is zero, so the
  // copy must not take its start from the values it was copied with.
  auto& copy = Engine::Instantiate(flyIn.GameObject());
  auto* copiedCamera = copy.GetComponent<Engine::VirtualCamera>();
  EXPECT_EQ(copiedCamera->followOffset, flyIn.startOffset) << "the copy's own flight starts at the start";
  // One second covers the copy's whole flight and the half that the original still had to fly,
  // which makes two completions.
  Seconds(1.0);
  EXPECT_EQ(startCamera->followOffset, flyIn.endOffset) << "the original's flight lands undisturbed";
  EXPECT_EQ(startCamera->damping, glm::vec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(completed, 2);

  auto& original = PullCamera();
  auto& pullCopy = Engine::Instantiate(original.GameObject());
  auto* copiedPull = pullCopy.GetComponent<GameplayVirtualCamera>();
  // The copy has to find the virtual camera on its own object. A pointer carried over from the
  // original would zoom the wrong camera.
  EXPECT_EQ(copiedPull->VirtualCamera(), pullCopy.GetComponent<Engine::VirtualCamera>());
  EXPECT_EQ(GameplayCamera::gameplayVirtualCamera.Get(), copiedPull) << "the latest enabled pull camera is zoomed";
}

TEST_F(StartCameraAnimationTest, TheFlagBelongsToTheRunOfItsWorld) {
  auto& flyIn = StartCamera();
  flyIn.GameObject().SetActive(true);
  ASSERT_TRUE(StartCameraAnimation::isAnimating());
  {
    // While this second world exists the flag reads as false, although the first world's flight is
    // still under way. Leaving the scope brings the first world's value back.
    Engine::World other;
    EXPECT_FALSE(StartCameraAnimation::isAnimating());
  }
  EXPECT_TRUE(StartCameraAnimation::isAnimating());

  // A start camera that goes away during its flight leaves nobody waiting for it.
  Engine::Destroy(flyIn.GameObject());
  // One step lets the destruction take effect before the flag is read. It clears the flag but
  // raises no completion.
  Steps(1);
  EXPECT_FALSE(StartCameraAnimation::isAnimating());
  EXPECT_EQ(completed, 0);
}

}  // namespace
}  // namespace GameTesting
