#include "game/content/driver_content.h"

#include "engine/scene/scene_object.h"
#include "game/duel/player/player_facade.h"

namespace Game::Content {

namespace {

constexpr const char* kDefaultCar = "Digger";
constexpr const char* kDefaultNicknameKey = "player";

}  // namespace

Game::Player::PlayerFacade& AddPlayerDriver(Engine::SceneObject& playerCar) {
  auto& player = playerCar.AddComponent<Game::Player::PlayerFacade>();
  player.defaultCar = kDefaultCar;
  player.playerDefaultNicknameLocaleKey = kDefaultNicknameKey;
  return player;
}

}  // namespace Game::Content
