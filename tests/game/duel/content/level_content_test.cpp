/*
 * Checks the shipped level content against itself: the chain of levels, the maps and traps it
 * names, and how the loaders join them. The fixture loads the chain and registers the map and trap
 * prefabs, and the tests follow its paths from level to map configuration, from there to a prefab,
 * and on to the chunks and their traps. One test runs the same data through the real map and trap
 * loaders. Log counts serve as a second result, since content problems may be reported there
 * without any call failing.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/physics/box_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/resources/config_assets.h"
#include "engine/scene/prefabs.h"
#include "game/content/map_prefabs.h"
#include "game/duel/level/configs_container.h"
#include "game/duel/level/level_chain_config.h"
#include "game/duel/level/level_config.h"
#include "game/duel/map/maps_loader.h"
#include "game/duel/opponent/name_generator.h"
#include "game/duel/traps/trap_base.h"
#include "game/duel/traps/traps_loader.h"
#include "game/foundation/resources/resource_object_loader.h"
#include "tests/game/duel/duel_test_level.h"
#include "game/duel/map/map_chunk.h"
#include "game/duel/map/map_config.h"
#include "game/duel/map/map_object.h"
#include "game/duel/map/obstacle.h"
#include "game/duel/map/obstacle_group.h"
#include "game/duel/traps/trap_load_setting.h"
#include "tests/game/duel/duel_world_test.h"

namespace {

using Game::Level::LevelChainConfig;
using MapConfig = Game::Gameplay::Level::Maps::MapConfig;

// Serves both as the exact set of traps that the maps must offer between them and as the file
// names of their settings. A kind added to a map, or dropped from all of them, has to be changed
// here too.
const std::vector<std::string> kTrapKinds = {"Ball",     "Bridge",    "Cannon",     "Catapult",   "Chimney",
                                             "Container", "Harvester", "Kamikaze",  "LavaHole",   "Pendulum",
                                             "Pipe",     "Saw",       "SawHole",    "SpikesHole", "SpikesWalls",
                                             "Tnt",      "Train",     "Truck"};

// "Traps/Saw" gives "Saw". Without a slash, find_last_of returns npos, and adding 1 wraps it to 0,
// so the whole string comes back.
std::string LastPart(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

class LevelContentTest : public GameTesting::DuelWorldTest {
 protected:
  LevelContentTest() {
    Game::Content::RegisterMapPrefabs();
    Game::Content::RegisterTrapPrefabs();
  }

  // Loaded afresh for each test, after the base fixture is built but before the constructor's body
  // registers the prefabs; loading the chain must therefore not depend on them.
  LevelChainConfig chain = Engine::ConfigAssets::Load<LevelChainConfig>(LevelChainConfig::kResourcePath);
};

TEST_F(LevelContentTest, TheChainIsThreeMapsOfSeveralFightsWithBossesAndLoopsAndAChampionship) {
  ASSERT_EQ(chain.levels.size(), 3u);
  // The bosses are zero-based fight indexes: {2, 4} means the third and the fifth fight.
  const struct {
    const char* name;
    std::size_t fights;
    bool loopable;
    std::vector<std::size_t> bosses;
  } expected[] = {{"Quarry", 4, false, {3}}, {"Harbor", 5, true, {2, 4}}, {"Desert", 5, true, {4}}};
  for (std::size_t i = 0; i < 3; ++i) {
    const auto& level = chain.levels[i];
    SCOPED_TRACE(level.name);
    EXPECT_EQ(level.name, expected[i].name);
    EXPECT_EQ(level.canBeLooped, expected[i].loopable);
    ASSERT_EQ(level.opponents.size(), expected[i].fights);
    // Collected as a list and compared whole, so a missing boss, an extra one or one in the wrong
    // fight all fail.
    std::vector<std::size_t> bosses;
    for (std::size_t j = 0; j < level.opponents.size(); ++j) {
      if (level.opponents[j].isBoss) bosses.push_back(j);
      EXPECT_FALSE(level.opponents[j].car.empty());
    }
    EXPECT_EQ(bosses, expected[i].bosses);
  }
  EXPECT_EQ(chain.special.opponentCount, 3);
  EXPECT_EQ(chain.special.specialMaps, std::vector<std::string>{"Maps/Configs/Stadium"});
  EXPECT_EQ(CountLogs(Engine::LogKind::Error), 0);
}

// Each level's map is found by the map object's name, the last part of its path.
TEST_F(LevelContentTest, EveryMapOfTheChainIsAPackagedRoadWithAChunkPerFight) {
  // Pairs each map configuration with the number of chunks it must have. The championship's map is
  // not part of any level, so it is added by hand with a single chunk.
  std::vector<std::pair<std::string, std::size_t>> maps;
  for (const auto& level : chain.levels) maps.emplace_back(level.map, level.opponents.size());
  maps.emplace_back(chain.special.specialMaps.front(), 1);
  std::set<std::string> candidates;
  for (const auto& [configPath, fights] : maps) {
    SCOPED_TRACE(configPath);
    const auto config = Engine::ConfigAssets::Load<MapConfig>(configPath);
    EXPECT_EQ(config.mapName, LastPart(config.mapPath));
    EXPECT_FALSE(config.mapIcon.empty());
    EXPECT_GT(config.FogSetting().y, config.FogSetting().x);
    ASSERT_TRUE(Engine::Prefabs::Contains(config.mapPath));

    auto* root = Engine::Prefabs::Instantiate(config.mapPath);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Name(), config.mapName);
    auto* map = root->GetComponentInChildren<Game::Level::MapObject>();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->chunks.size(), fights);
    // Starting at -1 makes the first finish line lie beyond z = 19; each later one must be more
    // than 20 past the one before.
    float lastFinish = -1.0f;
    for (const auto& chunk : map->chunks) {
      ASSERT_TRUE(chunk);
      ASSERT_TRUE(chunk->finishLine);
      std::string name = chunk->finishLine->Name();
      // Lower-cased so that the search below accepts any capitalisation. The cast to unsigned char
      // is needed because tolower is undefined for negative char values.
      for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      EXPECT_NE(name.find("finish"), std::string::npos);
      EXPECT_GT(chunk->FinishLinePosition().z, lastFinish + 20.0f) << "each fight further along the road";
      lastFinish = chunk->FinishLinePosition().z;
      EXPECT_FALSE(chunk->fullRoadObjects.empty());
      EXPECT_FALSE(chunk->roadWithHoleObjects.empty());
      // The road with a hole starts hidden; whether it replaces the full road depends on the trap
      // that is later placed in the chunk.
      EXPECT_FALSE(chunk->roadWithHoleObjects.front()->ActiveSelf());
      ASSERT_FALSE(chunk->traps.empty());
      for (const auto& trap : chunk->traps) {
        EXPECT_TRUE(Engine::Prefabs::Contains(trap->path)) << trap->path;
        EXPECT_EQ(trap->name, LastPart(trap->path));
        // Gathered over all maps, since no single map has to offer every kind; the set is compared
        // after the loop.
        candidates.insert(trap->name);
      }
    }
    EXPECT_GT(map->EndingDistance().z, lastFinish + 60.0f) << "a bonus road after the last fight";

    // Props that pay when hit: on the obstacle layer, resting until hit.
    const auto props = root->GetComponentsInChildren<Game::Obstacles::Obstacle>(true);
    // Inactive props are counted too. Two per fight means at least 10 on a map of five fights.
    EXPECT_GE(props.size(), 2 * fights);
    for (auto* prop : props) {
      EXPECT_EQ(prop->GameObject().Layer(), 8);
      EXPECT_NE(prop->Body(), nullptr);
    }
    EXPECT_FALSE(root->GetComponentsInChildren<Game::Obstacles::ObstacleGroup>(true).empty());
    // The map is removed and a frame is run before the next one is made, so that maps do not pile
    // up in the scene.
    Engine::Destroy(*root);
    Steps(1);
  }
  EXPECT_EQ(candidates, std::set<std::string>(kTrapKinds.begin(), kTrapKinds.end())) << "every kind can be drawn";
  EXPECT_EQ(CountLogs(Engine::LogKind::Error), 0);
  EXPECT_EQ(CountLogs(Engine::LogKind::Warning), 0);
}

// The shipped chain's levels on the shipped maps and traps, through the loaders as the level uses
// them: three map slots, traps for the most fights of a map and two more.
TEST_F(LevelContentTest, EachLevelsMapComesWithATrapAtEveryFightsFinishLineOnItsRoad) {
  auto& level = Engine::SceneObject::Create("Level").AddComponent<GameTesting::DuelTestLevel>();
  auto& room = Engine::SceneObject::Create("Room").AddComponent<Game::Player::NameGenerator>();
  room.nicksFile = "Ace\nBolt\n";
  auto& mapsObject = Engine::SceneObject::Create("Maps");
  auto& maps = mapsObject.AddComponent<Game::Level::MapsLoader>();
  for (int i = 0; i < 3; ++i) maps.mapLoaders.emplace_back(&Child(mapsObject, "Slot").AddComponent<Utils::ResourceObjectLoader>());
  auto& trapsObject = Engine::SceneObject::Create("Traps");
  // Seven slots are five fights plus two. Unlike the map slots they are not handed over in code,
  // so they are already in place under the object when TrapsLoader is added to it.
  for (int i = 0; i < 7; ++i) Child(trapsObject, "Slot").AddComponent<Utils::ResourceObjectLoader>();
  trapsObject.AddComponent<Game::Trap::TrapsLoader>();
  auto& levelsObject = Engine::SceneObject::Create("Levels");
  std::vector<Game::Level::LevelConfig*> levels;
  for (const auto& entry : chain.levels) {
    auto& config = Child(levelsObject, entry.name).AddComponent<Game::Level::LevelConfig>();
    config.canBeLooped = entry.canBeLooped;
    // Only the number of opponents matters here, so the entries keep their defaults; it decides
    // how many chunks are checked below.
    config.opponents.resize(entry.opponents.size());
    config.SetMapConfig(std::make_shared<MapConfig>(Engine::ConfigAssets::Load<MapConfig>(entry.map)));
    levels.push_back(&config);
  }
  // The returned value is not used. The call comes once all levels stand under the container and
  // before any map is loaded.
  levelsObject.AddComponent<Game::Level::ConfigsContainer>().configs();

  for (auto* config : levels) {
    SCOPED_TRACE(config->GameObject().Name());
    // The level has to point at this configuration before LoadMap, so that anything asking the
    // level during the load sees the matching one.
    level.currentConfig = config;
    bool loaded = false;
    maps.LoadMap(*config, [&] { loaded = true; });
    Steps(10);
    ASSERT_TRUE(loaded);
    auto* map = maps.GetMap(*config);
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->GameObject().ActiveInHierarchy());
    for (std::size_t i = 0; i < config->opponents.size(); ++i) {
      const auto& chunk = *map->chunks[i];
      auto* trap = chunk.currentTrap.Get();
      ASSERT_NE(trap, nullptr) << "chunk " << i;
      EXPECT_TRUE(trap->GameObject().ActiveInHierarchy());
      EXPECT_LT(glm::distance(trap->Transform().Position(), chunk.FinishLinePosition()), 1e-3f);
      // Exactly one of the two roads is shown: the one with the hole if the trap needs it, the
      // full one otherwise. Both visible would cover the hole, and neither would leave a gap.
      EXPECT_EQ(chunk.roadWithHoleObjects.front()->ActiveSelf(), trap->requireTerrainHole) << trap->GameObject().Name();
      EXPECT_EQ(chunk.fullRoadObjects.front()->ActiveSelf(), !trap->requireTerrainHole);
    }
    // Prepares the first trap, lets it play for two seconds, then loads the same map again over
    // the used one. None of this is checked directly; errors and exceptions show up in the log
    // counts at the end.
    map->PrepareTrap(0);
    Steps(5);
    map->PlayTrap(0);
    Seconds(2.0);
    maps.LoadMap(*config, [] {});
    Steps(5);
  }
  EXPECT_EQ(CountLogs(Engine::LogKind::Error), 0);
  EXPECT_EQ(CountLogs(Engine::LogKind::Exception), 0);
}

TEST_F(LevelContentTest, TheFinishLineIsATriggerAcrossTheRoadTaggedFinish) {
  auto* line = Engine::Prefabs::Instantiate(Game::Content::kFinishLinePrefab);
  ASSERT_NE(line, nullptr);
  // The tag and the trigger flag are what the car goes by when it reports reaching the line, so
  // losing either would leave a fight without a finish.
  EXPECT_TRUE(line->CompareTag("Finish"));
  auto* box = line->GetComponent<Engine::BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->IsTrigger());
  EXPECT_GT(box->Size().x, 10.0f) << "wider than the road";
}

TEST_F(LevelContentTest, TheMapsDifferInTheirRoadsAndLooks) {
  std::set<std::string> roads;
  std::set<float> fogEnds;
  for (const char* name : {"Quarry", "Harbor", "Desert", "Stadium"}) {
    const auto config = Engine::ConfigAssets::Load<MapConfig>(std::string("Maps/Configs/") + name);
    fogEnds.insert(config.FogSetting().y);
    auto* root = Engine::Prefabs::Instantiate(config.mapPath);
    ASSERT_NE(root, nullptr);
    auto* road = root->GetComponentInChildren<Game::Level::MapChunk>()->fullRoadObjects.front().Get();
    // The colour is turned into JSON text so that a std::set can order it; equal colours collapse
    // into one entry.
    roads.insert(nlohmann::json(road->GetComponent<Engine::MeshRenderer>()->SharedMaterial()->GetMainColor()).dump());
  }
  EXPECT_EQ(roads.size(), 4u);
  // Four maps but only three distinct values are demanded, so two of them may share a fog setting.
  EXPECT_GE(fogEnds.size(), 3u);
}

TEST_F(LevelContentTest, AVectorInAConfigurationAssetIsThreeNumbersAndAnythingElseKeepsTheDefault) {
  // A rejected value leaves the default of {0, 500, 0} whole. In the last case the leading 1 is
  // valid, yet x stays 0, so nothing is taken over in part.
  const struct {
    const char* json;
    glm::vec3 fog;
    bool reported;
  } cases[] = {
      {R"({"fogSetting": [10, 250.5, 0]})", {10.0f, 250.5f, 0.0f}, false},
      {R"({"fogSetting": [10, 250]})", {0.0f, 500.0f, 0.0f}, true},
      {R"({"fogSetting": {"x": 1, "y": 2, "z": 3}})", {0.0f, 500.0f, 0.0f}, true},
      {R"({"fogSetting": [1, "far", 0]})", {0.0f, 500.0f, 0.0f}, true},
  };
  for (const auto& c : cases) {
    // Cleared for each case, or a report from an earlier one would count for those after it.
    logs_.Clear();
    MapConfig config;
    nlohmann::json::parse(c.json).get_to(config);
    EXPECT_EQ(config.fogSetting, c.fog) << c.json;
    EXPECT_EQ(CountLogs(Engine::LogKind::Error) + CountLogs(Engine::LogKind::Warning) > 0, c.reported) << c.json;
  }
  // The opposite direction: a vector is written in the same three-number form that is accepted
  // when reading.
  EXPECT_EQ(nlohmann::json(glm::vec3(1.0f, 2.0f, 3.0f)).dump(), "[1.0,2.0,3.0]");
}

TEST_F(LevelContentTest, EveryTrapKindHasItsLoadSettingNamedAfterIt) {
  for (const auto& kind : kTrapKinds) {
    const auto setting = Game::Trap::TrapLoadSetting::Load("Traps/Settings/" + kind);
    EXPECT_EQ(setting->name, kind);
    EXPECT_EQ(setting->path, "Traps/" + kind);
  }
  // Loading a setting that does not exist still returns an object, named after the last part of
  // the path but with no prefab path. The single error counted below belongs to it, which also
  // proves that the loads in the loop logged none.
  const auto missing = Game::Trap::TrapLoadSetting::Load("Traps/Settings/Nothing");
  EXPECT_EQ(missing->name, "Nothing");
  EXPECT_TRUE(missing->path.empty());
  EXPECT_EQ(CountLogs(Engine::LogKind::Error), 1);
}

}  // namespace
