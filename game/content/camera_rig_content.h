#pragma once

#include <string_view>

namespace Engine {
class SceneObject;
class StateDrivenCamera;
class Transform;
}  // namespace Engine

namespace Game::Content {

// The level animator's states that the rig films, each with the virtual camera it makes live. A
// state that is not listed keeps the start camera (the first child).
inline constexpr std::string_view kStartState = "Start";
inline constexpr std::string_view kGameplayState = "Gameplay";
inline constexpr std::string_view kPlayerWinsState = "Player Wins";
inline constexpr std::string_view kOpponentWinsState = "Opponent Wins";
inline constexpr std::string_view kChangeOpponentState = "Change Opponent";
inline constexpr std::string_view kPlayerFarAwayState = "Player Far Away";

// The virtual cameras, by object name (the blends name them too).
inline constexpr std::string_view kStartCamera = "Start Camera";
inline constexpr std::string_view kPullCamera = "Pull Camera";
inline constexpr std::string_view kWinCamera = "Win Camera";
inline constexpr std::string_view kLossCamera = "Loss Camera";
inline constexpr std::string_view kNextOpponentCamera = "Next Opponent Camera";
inline constexpr std::string_view kFarAwayCamera = "Far Away Camera";

inline constexpr std::string_view kCameraRigName = "CameraRig";
inline constexpr std::string_view kGameplayCameraName = "Gameplay Camera";
inline constexpr std::string_view kStateCamerasName = "State Cameras";
inline constexpr std::string_view kSlowMotionName = "Slow Motion";
inline constexpr std::string_view kPlayerLightName = "Player Light";
inline constexpr std::string_view kOpponentLightName = "Opponent Light";
// The level's finish line, whose object the rig looks for under the level's root.
inline constexpr std::string_view kFinishLineName = "FinishLine";

// What the rig's cameras follow and look at: the player's object, the opponent's car and the
// finish line (any of them may be missing; a camera then goes without that target).
struct CameraRigTargets {
  Engine::Transform* player = nullptr;
  Engine::Transform* opponent = nullptr;
  Engine::Transform* finish = nullptr;
};

// The rig's cameras under `parent`: the gameplay camera with its brain, the look-at table with the
// cars' target group, and the state-driven camera with one virtual camera per filmed state (the
// start camera with its fly-in, the pull camera with the boost zoom). Returns the state-driven
// camera; whoever holds the level's animator gives it its state source.
Engine::StateDrivenCamera& BuildRigCameras(Engine::SceneObject& parent, const CameraRigTargets& targets);

// The whole rig under the level root's "CameraRig" (made when the level has none): the cameras of
// BuildRigCameras aimed at the match's player and opponent and at the finish line, the slow motion
// and the lights that follow the two cars. The match must be under the level root already.
Engine::SceneObject& AddCameraRig(Engine::SceneObject& levelRoot);

}  // namespace Game::Content
