#include "game/content/driver_content.h"

#include <array>

#include "engine/scene/scene_object.h"
#include "engine/ui/sprite_atlas.h"
#include "game/duel/opponent/boost_ai.h"
#include "game/duel/opponent/car_ai.h"
#include "game/duel/opponent/emoji_ai.h"
#include "game/duel/player/player_facade.h"

namespace Game::Content {

namespace {

constexpr const char* kDefaultCar = "Digger";
constexpr const char* kDefaultNicknameKey = "player";
constexpr const char* kFlagsSheet = "Player/Flags";

// What the opponent says over its car: sad after losing, happy after winning.
constexpr std::array<const char*, 3> kSadEmojis{"\u2639", "\u2620", "\u2601"};
constexpr std::array<const char*, 3> kHappyEmojis{"\u263A", "\u270C", "\u2605"};

// Both drivers shift by themselves: mostly inside the shift window (whose half width is 250 RPM
// with the shipped tuning, so a correct shift lands 200 RPM off the best speed), now and then a
// miss: 600 RPM late or 200 RPM early.
void AddShifting(Engine::SceneObject& car) {
  auto& shifting = car.AddComponent<Game::Player::CarAi>();
  shifting.prefectChance = 1;
  shifting.correctChance = 3;
  shifting.missChance = 1;
  shifting.perfectOffset = 50;
  shifting.correctOffset = 200;
  shifting.failOffset = 600;
}

}  // namespace

Game::Player::PlayerFacade& AddPlayerDriver(Engine::SceneObject& playerCar) {
  AddShifting(playerCar);
  auto& player = playerCar.AddComponent<Game::Player::PlayerFacade>();
  player.defaultCar = kDefaultCar;
  player.playerDefaultNicknameLocaleKey = kDefaultNicknameKey;
  return player;
}

void AddOpponentDriver(Engine::SceneObject& opponentCar) {
  // The persona's scene data must be in place before its creation step joins the emoji lists.
  const bool active = opponentCar.ActiveSelf();
  opponentCar.SetActive(false);
  AddShifting(opponentCar);
  opponentCar.AddComponent<Game::Player::BoostAi>();
  auto& persona = opponentCar.AddComponent<Game::Player::EmojiAi>();
  persona.sadEmojis.assign(kSadEmojis.begin(), kSadEmojis.end());
  persona.happyEmojis.assign(kHappyEmojis.begin(), kHappyEmojis.end());
  if (const auto flags = Engine::SpriteAtlas::Load(kFlagsSheet)) persona.flags = flags->Sprites();
  opponentCar.SetActive(active);
}

}  // namespace Game::Content
