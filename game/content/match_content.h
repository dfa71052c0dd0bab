#pragma once

namespace Engine {
class SceneObject;
}

namespace Game::Car {
class VersusManager;
}

namespace Game::Level {
class LevelStateMachine;
}

namespace Game::Content {

// The match under the level's root: the match object with the player's car first and the
// opponent's second (both from AddCarSlot, with their drivers from AddPlayerDriver and
// AddOpponentDriver), the wreck piece, the rope and the confetti; its tuning from the shipped
// configuration.
Game::Car::VersusManager& AddMatch(Engine::SceneObject& levelRoot, int carLoaderSlots);

// The camera rig under the level's root: the gameplay camera, the look-at table, the virtual
// cameras (the start fly-in among them) under a state-driven camera that follows the level's
// animator, the slow motion and the car lights.
void AddCameraRig(Engine::SceneObject& levelRoot, Game::Level::LevelStateMachine& stateMachine);

}  // namespace Game::Content
