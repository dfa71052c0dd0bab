#pragma once

namespace Engine {
class SceneObject;
}

namespace Game::Player {
class PlayerFacade;
}

namespace Game::Content {

// The player's profile and input on the player's car object.
Game::Player::PlayerFacade& AddPlayerDriver(Engine::SceneObject& playerCar);

// The opponent's gear shifting, boost and persona (nickname, flags, emojis) on its car object.
void AddOpponentDriver(Engine::SceneObject& opponentCar);

}  // namespace Game::Content
