#include "game/content/camera_rig_content.h"

#include <string>

#include <glm/glm.hpp>

#include "engine/camera_rig/camera_brain.h"
#include "engine/camera_rig/state_driven_camera.h"
#include "engine/camera_rig/target_group.h"
#include "engine/camera_rig/virtual_camera.h"
#include "engine/core/console.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/scene/scene_object.h"
#include "game/content/prefab_parts.h"
#include "game/duel/camera/camera_look_at_objects.h"
#include "game/duel/camera/camera_look_at_setter.h"
#include "game/duel/camera/gameplay_camera.h"
#include "game/duel/camera/gameplay_virtual_camera.h"
#include "game/content/match_content.h"
#include "game/duel/camera/player_light.h"
#include "game/duel/camera/slow_motion.h"
#include "game/duel/camera/start_camera_animation.h"
#include "game/duel/car/car_facade.h"
#include "game/duel/match/versus_manager.h"
#include "game/duel/player/player_facade.h"

namespace Game::Content {

namespace {

using LookAt = Game::Gameplay::CameraLookAtSetter::LookAtObject;
using Blend = Engine::CameraBlendDefinition;

constexpr float kFieldOfView = 50.0f;
constexpr float kFarPlane = 500.0f;
// The pull is filmed from high behind the player's car, looking down the road over it: the
// portrait screen's height is the road's length, so both cars and the rope between them stay in
// the picture from the slack start (car centres 10 apart) to the taut rope (about 24 apart) with
// the cars weaving a few units to the sides. The aim sits a little towards the player's side, so
// the player's car stays above the dial and the boost bar at the bottom of the screen. The fly-in
// lands exactly there.
constexpr glm::vec3 kPullOffset{4.0f, 20.0f, 26.0f};
constexpr glm::vec3 kPullLookAtOffset{0.0f, 0.0f, 7.0f};
constexpr glm::vec3 kFlyInStart{30.0f, 45.0f, 70.0f};
constexpr glm::vec3 kFlyInLookAtStart{0.0f, 6.0f, 0.0f};
constexpr float kFlyInSeconds = 2.0f;

struct Shot {
  std::string_view name;
  LookAt follow;
  LookAt lookAt;
  glm::vec3 offset;
  glm::vec3 damping;
  glm::vec3 lookAtOffset{0.0f};
};

// After the start camera (the first child, which states without a camera of their own keep).
constexpr Shot kShots[] = {
    {kPullCamera, LookAt::CarsTargetGroup, LookAt::CarsTargetGroup, kPullOffset, {0.5f, 0.5f, 0.5f}, kPullLookAtOffset},
    // The winner drives on: alongside it, looking at it.
    {kWinCamera, LookAt::Player, LookAt::Player, {7.0f, 5.0f, 10.0f}, {0.6f, 0.6f, 0.6f}},
    // The player is dragged over the line to the trap: from the trap's side, looking back at it.
    {kLossCamera, LookAt::Player, LookAt::Player, {8.0f, 7.0f, -12.0f}, {0.6f, 0.6f, 0.6f}},
    // The next opponent drives in while the player waits at the next line.
    {kNextOpponentCamera, LookAt::Player, LookAt::Opponent, {10.0f, 8.0f, 14.0f}, {1.0f, 1.0f, 1.0f}},
    // The winner flew off the bonus road: high above and behind, slow to follow.
    {kFarAwayCamera, LookAt::Player, LookAt::Player, {0.0f, 25.0f, -40.0f}, {2.0f, 2.0f, 2.0f}},
};

struct StateShot {
  std::string_view state;
  std::string_view camera;
};

constexpr StateShot kStateShots[] = {
    {kStartState, kStartCamera},
    {kGameplayState, kPullCamera},
    {kPlayerWinsState, kWinCamera},
    {kOpponentWinsState, kLossCamera},
    {kChangeOpponentState, kNextOpponentCamera},
    {kPlayerFarAwayState, kFarAwayCamera},
};

// Made switched off, so that every component's fields are set before its first enable.
Engine::SceneObject& ShotObject(Engine::SceneObject& parent, std::string_view name, LookAt follow, LookAt lookAt,
                                glm::vec3 offset, glm::vec3 damping, glm::vec3 lookAtOffset,
                                Engine::VirtualCamera*& camera) {
  auto& object = Parts::Node(parent, std::string(name));
  object.SetActive(false);
  camera = &object.AddComponent<Engine::VirtualCamera>();
  camera->lens.fieldOfView = kFieldOfView;
  camera->lens.farClipPlane = kFarPlane;
  camera->followOffset = offset;
  camera->damping = damping;
  camera->trackedObjectOffset = lookAtOffset;
  auto& setter = object.AddComponent<Game::Gameplay::CameraLookAtSetter>();
  setter.followObject = follow;
  setter.lookAtObject = lookAt;
  return object;
}

void AddGameplayCamera(Engine::SceneObject& parent) {
  auto& object = Parts::Node(parent, std::string(kGameplayCameraName));
  object.SetTag("MainCamera");
  auto& camera = object.AddComponent<Engine::Camera>();
  camera.fieldOfView = kFieldOfView;
  camera.farClipPlane = kFarPlane;
  camera.clearFlags = Engine::CameraClearFlags::SolidColor;
  auto& brain = object.AddComponent<Engine::CameraBrain>();
  brain.blends.defaultBlend = {Blend::Style::EaseInOut, 1.0f};
  object.AddComponent<Game::GameCore::Utils::GameplayCamera>();
}

void AddLookAtTable(Engine::SceneObject& parent, const CameraRigTargets& targets) {
  auto& group = Parts::Node(parent, "Cars");
  auto& targetGroup = group.AddComponent<Engine::TargetGroup>();
  if (targets.player != nullptr) targetGroup.AddMember(*targets.player);
  if (targets.opponent != nullptr) targetGroup.AddMember(*targets.opponent);
  auto& table = Parts::Node(parent, "Look At Objects").AddComponent<Game::Gameplay::CameraLookAtObjects>();
  table.lookAtPointers = {{LookAt::Player, targets.player},
                          {LookAt::Opponent, targets.opponent},
                          {LookAt::Finish, targets.finish},
                          {LookAt::CarsTargetGroup, &group.Transform()}};
}

// Slow motion for the trap of a boss or a championship fight the player won.
constexpr float kSlowMotionFactor = 0.3f;

struct LightSetting {
  std::string_view name;
  Game::Gameplay::PlayerLight::TargetType target;
  glm::vec3 offset;
  float intensity;
  Engine::LightShadows shadows;
};

// The key light rides above and to the side of the player's car and casts its shadows; a weaker
// fill follows the opponent from the other side.
constexpr LightSetting kLights[] = {
    {kPlayerLightName, Game::Gameplay::PlayerLight::TargetType::Player, {8.0f, 16.0f, 6.0f}, 0.85f,
     Engine::LightShadows::Soft},
    {kOpponentLightName, Game::Gameplay::PlayerLight::TargetType::Opponent, {-8.0f, 12.0f, -6.0f}, 0.3f,
     Engine::LightShadows::None},
};

void AddSlowMotion(Engine::SceneObject& parent) {
  auto& slowMotion = Parts::Node(parent, std::string(kSlowMotionName)).AddComponent<Game::SlowMotion::SlowMotion>();
  slowMotion.triggerWhen = Game::SlowMotion::SlowMotion::TriggerWhen::BossAndSpecialFights;
  slowMotion.slowMotionFactor = kSlowMotionFactor;
}

// Made switched off and switched on last: a light takes its car from the match when it is created.
void AddLights(Engine::SceneObject& parent) {
  for (const auto& setting : kLights) {
    auto& object = Parts::Node(parent, std::string(setting.name));
    object.SetActive(false);
    auto& light = object.AddComponent<Engine::Light>();
    light.intensity = setting.intensity;
    light.shadows = setting.shadows;
    auto& follower = object.AddComponent<Game::Gameplay::PlayerLight>();
    follower.targetType = setting.target;
    follower.posOffset = setting.offset;
    follower.moveSpeed = 4.0f;
    follower.lookAtSpeed = 4.0f;
    object.SetActive(true);
  }
}

Engine::Transform* Found(Engine::Component* component) { return component != nullptr ? &component->Transform() : nullptr; }

}  // namespace

Engine::SceneObject& AddCameraRig(Engine::SceneObject& levelRoot) {
  auto* existing = levelRoot.Transform().Find(std::string(kCameraRigName));
  auto& rig = existing != nullptr ? existing->GameObject() : Parts::Node(levelRoot, std::string(kCameraRigName));
  CameraRigTargets targets;
  if (auto* match = levelRoot.GetComponentInChildren<Game::Car::VersusManager>(true)) {
    targets.player = Found(match->player.Get());
    targets.opponent = Found(match->opponentCarFacade.Get());
  } else {
    Engine::Console::Warning("The camera rig finds no match under " + levelRoot.Name() + ": its cameras follow nothing.");
  }
  targets.finish = levelRoot.Transform().Find(std::string(kFinishLineName));
  BuildRigCameras(rig, targets);
  AddSlowMotion(rig);
  AddLights(rig);
  return rig;
}

void AddCameraRig(Engine::SceneObject& levelRoot, Game::Level::LevelStateMachine&) {
  // The level's ConfigBasedCamera hands the state machine's animator to the rig's state-driven
  // camera when it is created.
  AddCameraRig(levelRoot);
}

Engine::StateDrivenCamera& BuildRigCameras(Engine::SceneObject& parent, const CameraRigTargets& targets) {
  AddGameplayCamera(parent);
  // The table comes before the cameras: their setters read it when they are created.
  AddLookAtTable(parent, targets);

  auto& statesObject = Parts::Node(parent, std::string(kStateCamerasName));
  auto& states = statesObject.AddComponent<Engine::StateDrivenCamera>();
  states.activateLiveChildOnly = true;
  states.blends.defaultBlend = {Blend::Style::EaseInOut, 1.0f};
  // The fly-in ends where the pull camera stands: the hand-over is a cut.
  states.blends.custom.push_back({std::string(kStartCamera), std::string(kPullCamera), {Blend::Style::Cut, 0.0f}});

  Engine::VirtualCamera* start = nullptr;
  auto& startObject = ShotObject(statesObject, kStartCamera, LookAt::CarsTargetGroup, LookAt::CarsTargetGroup,
                                 kPullOffset, {0.5f, 0.5f, 0.5f}, kPullLookAtOffset, start);
  auto& flyIn = startObject.AddComponent<Game::Gameplay::StartCameraAnimation>();
  flyIn.startOffset = kFlyInStart;
  flyIn.endOffset = kPullOffset;
  flyIn.lookAtOffsetStart = kFlyInLookAtStart;
  flyIn.lookAtOffsetEnd = kPullLookAtOffset;
  flyIn.followEase = Engine::Ease::InOutCubic;
  flyIn.lookAtEase = Engine::Ease::OutCubic;
  flyIn.duration = kFlyInSeconds;

  std::vector<Engine::SceneObject*> shots{&startObject};
  for (const auto& shot : kShots) {
    Engine::VirtualCamera* camera = nullptr;
    auto& object = ShotObject(statesObject, shot.name, shot.follow, shot.lookAt, shot.offset, shot.damping,
                               shot.lookAtOffset, camera);
    if (shot.name == kPullCamera) object.AddComponent<Game::Gameplay::GameplayVirtualCamera>();
    shots.push_back(&object);
  }
  for (const auto& stateShot : kStateShots) {
    for (auto* object : shots) {
      if (object->Name() != stateShot.camera) continue;
      states.instructions.push_back(
          {std::string(stateShot.state), object->GetComponent<Engine::VirtualCameraBase>()});
    }
  }
  // Only the start camera comes on with the scene; the selector wakes the others by their states.
  startObject.SetActive(true);
  return states;
}

}  // namespace Game::Content
