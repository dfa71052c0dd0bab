#include "game/content/match_content.h"

#include <memory>
#include <string>

#include "engine/particles/particle_system.h"
#include "engine/resources/config_assets.h"
#include "engine/scene/scene_object.h"
#include "game/content/driver_content.h"
#include "game/content/duel_car_content.h"
#include "game/content/prefab_parts.h"
#include "game/content/rope_content.h"
#include "game/duel/car/car_facade.h"
#include "game/duel/car/upgrades_economy_config.h"
#include "game/duel/match/versus_manager.h"
#include "game/duel/match/versus_maneger_config.h"
#include "game/duel/player/player_facade.h"
#include "game/duel/rope/bone_rope.h"

namespace Game::Content {

namespace {

constexpr int kGroundLayer = 9;
constexpr int kWheelLayer = 10;

}  // namespace

Game::Car::VersusManager& AddMatch(Engine::SceneObject& levelRoot, int carLoaderSlots) {
  auto& match = Parts::Node(levelRoot, "Match");
  // Built switched off, so that every part is created with its scene values set, the match last.
  match.SetActive(false);
  // The player's car first: the match takes its cars in scene order.
  auto& playerCar = AddCarSlot(match, "PlayerCar", carLoaderSlots);
  auto& player = AddPlayerDriver(playerCar.GameObject());
  player.carFacade = &playerCar;
  player.upgradesEconomyConfig = std::make_shared<const Game::Car::UpgradesEconomyConfig>(
      Engine::ConfigAssets::Load<Game::Car::UpgradesEconomyConfig>(Game::Car::UpgradesEconomyConfig::kResourcePath));
  auto& opponentCar = AddCarSlot(match, "OpponentCar", carLoaderSlots);
  AddCarSinglePiece(match);
  auto& rope = AddRope(match);
  auto& confetti = Parts::Particles(match, "Confetti", Parts::Effect::Sparkles);

  // Last, so that it finds its cars, the profile and the wreck when it is created.
  auto& versus = match.AddComponent<Game::Car::VersusManager>();
  versus.config = std::make_shared<const Game::Car::VersusManegerConfig>(
      Engine::ConfigAssets::Load<Game::Car::VersusManegerConfig>(Game::Car::VersusManegerConfig::kResourcePath));
  versus.difficulty =
      Engine::ConfigAssets::Load<Game::Car::MatchDifficulty>(Game::Car::MatchDifficulty::kResourcePath).difficulty;
  versus.playerCarFacade = &playerCar;
  versus.opponentCarFacade = &opponentCar;
  versus.rope = &rope;
  versus.confetti = &confetti;
  versus.groundLayer = kGroundLayer;
  versus.wheelLayer = kWheelLayer;
  player.versus = &versus;
  match.SetActive(true);
  return versus;
}

}  // namespace Game::Content
