#include "game/content/level_content.h"
#include "game/content/shop_windows.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/console.h"
#include "engine/physics/box_collider.h"
#include "engine/resources/config_assets.h"
#include "engine/resources/resources.h"
#include "engine/scene/prefabs.h"
#include "engine/scene/scene_object.h"
#include "game/content/camera_rig_content.h"
#include "game/content/duel_car_content.h"
#include "game/content/gameplay_scene.h"
#include "game/content/map_prefabs.h"
#include "game/content/match_content.h"
#include "game/content/prefab_parts.h"
#include "game/duel/car/car_facade.h"
#include "game/duel/car/car_skin.h"
#include "game/duel/car/level_shop.h"
#include "game/duel/level/config_based_camera.h"
#include "game/duel/level/configs_container.h"
#include "game/duel/level/end_level_trigger.h"
#include "game/duel/level/level_chain_config.h"
#include "game/duel/level/level_config.h"
#include "game/duel/level/level_facade.h"
#include "game/duel/level/level_state_machine.h"
#include "game/duel/level/special_level_config.h"
#include "game/duel/map/map_config.h"
#include "game/duel/map/maps_loader.h"
#include "game/duel/match/versus_manager.h"
#include "game/duel/opponent/name_generator.h"
#include "game/duel/player/player_facade.h"
#include "game/duel/rope/bone_rope.h"
#include "game/duel/traps/traps_loader.h"
#include "game/foundation/resources/resource_object_loader.h"

namespace Game::Content {

namespace {

using MapConfig = Game::Gameplay::Level::Maps::MapConfig;
using MapConfigs = std::map<std::string, std::shared_ptr<MapConfig>>;

constexpr std::string_view kLevelAnimatorResource = "Level/LevelAnimator";
constexpr std::string_view kDefaultSkinName = "Default";
constexpr std::string_view kSpecialSkinName = "Special";
// The next levels' maps wait in these slots.
constexpr int kMapSlots = 3;
// Beyond the end of the longest map's bonus road, across the road: a car that gets this far ends
// the match whatever the distance rule says.
constexpr glm::vec3 kEndOfRoadPosition{0.0f, 2.0f, 600.0f};
constexpr glm::vec3 kEndOfRoadSize{60.0f, 10.0f, 2.0f};

std::size_t MostFights(const Game::Level::LevelChainConfig& chain) {
  std::size_t most = static_cast<std::size_t>(std::max(chain.special.opponentCount, 0));
  for (const auto& level : chain.levels) most = std::max(most, level.opponents.size());
  return most;
}

// Each map configuration once, shared by every level that plays it.
std::shared_ptr<MapConfig> MapOf(MapConfigs& maps, const std::string& path) {
  auto& config = maps[path];
  if (!config) config = std::make_shared<MapConfig>(Engine::ConfigAssets::Load<MapConfig>(path));
  return config;
}

void AddLevels(Engine::SceneObject& root, const Game::Level::LevelChainConfig& chain, const Game::Shop::LevelShop& shop,
               MapConfigs& maps) {
  auto& levels = Parts::Node(root, "Levels");
  for (const auto& entry : chain.levels) {
    auto& level = Parts::Node(levels, entry.name).AddComponent<Game::Level::LevelConfig>();
    level.canBeLooped = entry.canBeLooped;
    level.SetMapConfig(MapOf(maps, entry.map));
    for (const auto& fight : entry.opponents) {
      Game::Level::LevelConfig::Opponent opponent;
      opponent.isBoss = fight.isBoss;
      opponent.car = shop.FindCar(fight.car);
      if (!opponent.car) Engine::Console::Warning("Level " + entry.name + ": no catalogue car " + fight.car);
      level.opponents.push_back(std::move(opponent));
    }
  }
  levels.AddComponent<Game::Level::ConfigsContainer>();

  auto& special = Parts::Node(root, chain.special.name).AddComponent<Game::Level::SpecialLevelConfig>();
  for (const auto& path : chain.special.specialMaps) special.specialMaps.push_back(MapOf(maps, path));
  // Their cars are drawn from the catalogue when a championship is prepared.
  special.opponents.resize(static_cast<std::size_t>(std::max(chain.special.opponentCount, 0)));
}

void AddLoaders(Engine::SceneObject& root, std::size_t trapSlots) {
  auto& mapsObject = Parts::Node(root, "Maps");
  auto& maps = mapsObject.AddComponent<Game::Level::MapsLoader>();
  for (int i = 0; i < kMapSlots; ++i) {
    maps.mapLoaders.emplace_back(
        &Parts::Node(mapsObject, "Slot" + std::to_string(i)).AddComponent<Utils::ResourceObjectLoader>());
  }
  maps.debugLoader = &Parts::Node(mapsObject, "DebugSlot").AddComponent<Utils::ResourceObjectLoader>();

  auto& traps = Parts::Node(root, "Traps");
  for (std::size_t i = 0; i < trapSlots; ++i) {
    Parts::Node(traps, "Slot" + std::to_string(i)).AddComponent<Utils::ResourceObjectLoader>();
  }
  traps.AddComponent<Game::Trap::TrapsLoader>();
}

// Away from the cars until the level puts it at the fight's finish: the cars wait at the origin
// before their first fight, and a car inside the line before the start decides the match.
constexpr glm::vec3 kFinishLineParked{0.0f, -1000.0f, 0.0f};

Engine::SceneObject& AddFinishLine(Engine::SceneObject& root) {
  Engine::SceneObject* line = Engine::Prefabs::Instantiate(kFinishLinePrefab, &root.Transform());
  if (line == nullptr) line = &Parts::Node(root, "FinishLine");
  line->SetName("FinishLine");
  line->Transform().SetPosition(kFinishLineParked);
  return *line;
}

void AddEndOfRoad(Engine::SceneObject& root) {
  auto& end = Parts::Node(root, "EndOfRoad", kEndOfRoadPosition);
  auto& box = end.AddComponent<Engine::BoxCollider>();
  box.SetSize(kEndOfRoadSize);
  box.SetIsTrigger(true);
  end.AddComponent<Game::Level::EndLevelTrigger>();
}

void AddRig(Engine::SceneObject& root, const Game::Car::VersusManager& match, Engine::SceneObject& finishLine) {
  auto& rig = Parts::Node(root, "CameraRig");
  // Switched off while it is built, so the rig finds its state-driven camera when it is created.
  rig.SetActive(false);
  rig.AddComponent<Game::Level::ConfigBasedCamera>();
  CameraRigTargets targets;
  if (auto* car = match.playerCarFacade.Get()) targets.player = &car->Transform();
  if (auto* car = match.opponentCarFacade.Get()) targets.opponent = &car->Transform();
  targets.finish = &finishLine.Transform();
  BuildRigCameras(rig, targets);
  rig.SetActive(true);
}

}  // namespace

Game::Level::LevelFacade& AddLevel(GameplaySceneContext&) {
  const auto chain = Engine::ConfigAssets::Load<Game::Level::LevelChainConfig>(Game::Level::LevelChainConfig::kResourcePath);
  const std::size_t mostFights = MostFights(chain);

  auto& root = Engine::SceneObject::Create("Level");
  // Switched off while it is built, so that each part is created with its scene values set.
  root.SetActive(false);
  auto& facade = root.AddComponent<Game::Level::LevelFacade>();
  root.AddComponent<Game::Level::LevelStateMachine>();
  // First among the children: the state machine drives the first animator it finds.
  Parts::Node(root, "Animator")
      .AddComponent<Engine::Animator>(Engine::AnimatorController::Load(kLevelAnimatorResource));

  auto& shop = Parts::Node(root, "Shop").AddComponent<Game::Shop::LevelShop>();
  shop.LoadCatalogue();
  AddShopItems(shop);
  MapConfigs maps;
  AddLevels(root, chain, shop, maps);
  AddLoaders(root, mostFights + 2);

  auto& room = Parts::Node(root, "Room").AddComponent<Game::Player::NameGenerator>();
  room.nicksFile = Engine::Resources::LoadText(Game::Player::NameGenerator::kNicknamesResource).value_or("");
  auto& finishLine = AddFinishLine(root);
  AddEndOfRoad(root);

  auto& match = AddMatch(root, static_cast<int>(mostFights) + 1);
  // The opponent faces the player: its car takes the direction it drives in when it is created.
  if (auto* car = match.opponentCarFacade.Get()) {
    car->Transform().SetRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
  }
  AddSkidMarksPool(root);
  AddRig(root, match, finishLine);

  facade.versusManager = &match;
  facade.rope = match.rope;
  facade.finishLine = &finishLine;
  if (auto* car = match.playerCarFacade.Get()) facade.player = car->GameObject().GetComponent<Game::Player::PlayerFacade>();
  facade.defaultSkin = shop.FindSkin(kDefaultSkinName);
  facade.specialSkin = shop.FindSkin(kSpecialSkinName);
  root.SetActive(true);
  return facade;
}

}  // namespace Game::Content
