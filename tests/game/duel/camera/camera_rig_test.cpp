/*
 * Checks the camera rig without a match: three bare objects stand in for the player, the opponent
 * and the finish, and the tests set the level animator's triggers by hand. The animator's current
 * state name picks the live child of the state-driven camera, and the brain on the gameplay camera
 * takes its view from there. One test walks through the level's states in order and counts the
 * start camera's flights; the other checks the hand-over from that flight to the pull camera and
 * the boost's zoom.
 */
#include <gtest/gtest.h>

#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/camera_rig/camera_brain.h"
#include "engine/camera_rig/state_driven_camera.h"
#include "engine/camera_rig/virtual_camera.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "game/content/camera_rig_content.h"
#include "game/duel/camera/gameplay_camera.h"
#include "game/duel/camera/gameplay_virtual_camera.h"
#include "game/duel/camera/start_camera_animation.h"
#include "tests/game/duel/camera/level_animator_stand_in.h"
#include "tests/game/duel/duel_world_test.h"

namespace GameTesting {
namespace {

namespace Content = Game::Content;
using Game::Gameplay::StartCameraAnimation;

class DuelCameraRigTest : public DuelWorldTest {
 protected:
  // Subscribes to the flights before the rig is built, so that the one at scene start is counted
  // too. The cars stand 10 units apart along z, which gives their group two distinct members to
  // look at. Failures are reported with EXPECT, as ASSERT cannot return from a constructor.
  DuelCameraRigTest() {
    flyIns_ = StartCameraAnimation::AnimationStarted.Connect([this] { ++flyIns; });
    player = &Engine::SceneObject::Create("Player").Transform();
    opponent = &Engine::SceneObject::Create("Opponent").Transform();
    finish = &Engine::SceneObject::Create("Finish").Transform();
    player->SetPosition({0.0f, 0.0f, 5.0f});
    opponent->SetPosition({0.0f, 0.0f, -5.0f});

    std::string error;
    auto controller = Engine::AnimatorController::Parse(LevelAnimatorStandIn(), error);
    EXPECT_TRUE(controller.has_value()) << error;
    animator = &Engine::SceneObject::Create("Animator").AddComponent<Engine::Animator>(std::move(*controller));

    auto& rig = Engine::SceneObject::Create("CameraRig");
    states = &Content::BuildRigCameras(rig, {player, opponent, finish});
    Engine::Ref<Engine::Animator> source = animator;
    // The same link as on a real level: the state's name is read from the animator whenever the
    // camera asks, and is empty if the animator is gone.
    states->stateSource = [source] { return source ? source->CurrentStateName() : std::string(); };
    brain = rig.Transform().Find(std::string(Content::kGameplayCameraName))->GameObject().GetComponent<Engine::CameraBrain>();
  }

  // Null both when no child is live and when the live one is not a VirtualCamera, so tests check
  // it before use.
  Engine::VirtualCamera* Live() const { return dynamic_cast<Engine::VirtualCamera*>(states->LiveChild()); }

  int flyIns = 0;
  Engine::Transform* player = nullptr;
  Engine::Transform* opponent = nullptr;
  Engine::Transform* finish = nullptr;
  Engine::Animator* animator = nullptr;
  Engine::StateDrivenCamera* states = nullptr;
  Engine::CameraBrain* brain = nullptr;

 private:
  Engine::Connection flyIns_;
};

TEST_F(DuelCameraRigTest, EachLevelStateFilmsWithItsOwnCameraAndTheStartFliesInEachFight) {
  struct Row {
    const char* trigger;  // what the level sets, and on which match event
    std::string_view camera;
    Engine::Transform* follow;
    const char* lookAt;  // by object name: the cars' group is "Cars"
    // A running total since the scene began, not a count for the row: it goes from 1 to 2 at the
    // first "Continue" and keeps that value until the next one.
    int flyIns;
  };
  // The rows are one continuous story, each starting from the state the one before left, so their
  // order matters and a row cannot be moved or run alone. A null follow means that the target is
  // not checked.
  const Row rows[] = {
      {nullptr, Content::kStartCamera, nullptr, "Cars", 1},                      // the first fight is ready
      {"Play", Content::kPullCamera, nullptr, "Cars", 1},                        // Played
      {"Opponent Wins", Content::kLossCamera, player, "Player", 1},             // EndingStarted(false)
      {"Continue", Content::kStartCamera, nullptr, "Cars", 2},                   // restored after the loss
      {"Play", Content::kPullCamera, nullptr, "Cars", 2},                        // Played
      {"Player Wins", Content::kWinCamera, player, "Player", 2},                 // EndingStarted(true)
      {"Change Opponent", Content::kNextOpponentCamera, player, "Opponent", 2},  // the next one drives in
      {"Continue", Content::kStartCamera, nullptr, "Cars", 3},                   // the next fight is ready
      {"Play", Content::kPullCamera, nullptr, "Cars", 3},
      {"Player Wins", Content::kWinCamera, player, "Player", 3},
      {"Player Far Away", Content::kFarAwayCamera, player, "Player", 3},         // PlayerFarAway on the bonus road
      {"Continue", Content::kStartCamera, nullptr, "Cars", 4},
      // The garage has no camera of its own: the start camera stays, without flying in again.
      {"Select Car", Content::kStartCamera, nullptr, "Cars", 4},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.trigger != nullptr ? row.trigger : "scene start");
    if (row.trigger != nullptr) animator->SetTrigger(row.trigger);
    // Long enough for a blend or a flight to finish; the checks below on isAnimating() and on the
    // single active camera depend on it.
    Seconds(2.5);
    auto* live = Live();
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->GameObject().Name(), row.camera);
    // To the brain the state-driven camera is the active one throughout; the switching happens
    // among its children.
    EXPECT_EQ(brain->ActiveVirtualCamera(), states);
    if (row.follow != nullptr) EXPECT_EQ(live->follow.Get(), row.follow);
    ASSERT_NE(live->lookAt.Get(), nullptr);
    EXPECT_EQ(live->lookAt->GameObject().Name(), row.lookAt);
    EXPECT_EQ(flyIns, row.flyIns);
    EXPECT_FALSE(StartCameraAnimation::isAnimating());
    // Only the live camera is switched on once its blend is over.
    int active = 0;
    // Counts the children's own active flags. During a blend more than one may be on, hence the
    // wait above.
    for (std::size_t i = 0; i < states->Transform().ChildCount(); ++i) {
      active += states->Transform().GetChild(i).GameObject().ActiveSelf() ? 1 : 0;
    }
    EXPECT_EQ(active, 1);
  }
}

TEST_F(DuelCameraRigTest, TheFlyInLandsWhereThePullCameraFilmsAndTheBoostZoomsThePullCamera) {
  // Lets the opening flight end, so the position read next is its landing point.
  Seconds(2.5);
  const glm::vec3 landed = brain->Transform().Position();
  animator->SetTrigger("Play");
  // A single frame, so that the camera has no time to drift: a pull camera placed elsewhere would
  // show as a jump from the landing point.
  Steps(1);
  EXPECT_EQ(Live()->GameObject().Name(), Content::kPullCamera);
  // The hand-over is a cut to a camera standing where the flight ended.
  EXPECT_LT(glm::distance(brain->Transform().Position(), landed), 0.05f);

  auto* pull = Game::GameCore::Utils::GameplayCamera::gameplayVirtualCamera.Get();
  ASSERT_NE(pull, nullptr);
  // The camera that the boost will zoom has to be the live one, or the lens checked below would
  // belong to another camera.
  EXPECT_EQ(&pull->GameObject(), &Live()->GameObject());
  auto* gameplayCamera = Game::GameCore::Utils::GameplayCamera::Instance();
  ASSERT_NE(gameplayCamera, nullptr);
  gameplayCamera->OnBoostOn();
  // The zoom is gradual, so the lens is read only after it has had time to reach its target.
  Seconds(3.0);
  // The boost narrows the view by its delta from the default. The next check makes sure that the
  // rendering camera received the same value and not just the virtual one.
  EXPECT_NEAR(Live()->lens.fieldOfView, pull->defaultFov - gameplayCamera->boostZoomTargetDelta, 1e-3f);
  EXPECT_NEAR(brain->GameObject().GetComponent<Engine::Camera>()->fieldOfView, Live()->lens.fieldOfView, 1e-3f);
}

}  // namespace
}  // namespace GameTesting
