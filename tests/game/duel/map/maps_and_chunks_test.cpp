#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/prefabs.h"
#include "engine/scene/scene_object.h"
#include "game/duel/level/configs_container.h"
#include "game/duel/level/level_config.h"
#include "game/duel/map/map_chunk.h"
#include "game/duel/map/map_config.h"
#include "game/duel/map/map_object.h"
#include "game/duel/map/maps_loader.h"
#include "game/duel/map/obstacle.h"
#include "game/duel/map/obstacle_group.h"
#include "game/duel/opponent/name_generator.h"
#include "game/duel/traps/trap_base.h"
#include "game/duel/traps/trap_load_setting.h"
#include "game/duel/traps/traps_loader.h"
#include "game/foundation/resources/resource_object_loader.h"
#include "tests/game/duel/duel_test_level.h"
#include "tests/game/duel/duel_world_test.h"

namespace {

using Engine::SceneObject;
using Game::Level::LevelConfig;
using Game::Level::MapChunk;
using Game::Level::MapObject;
using Game::Level::MapsLoader;
using Game::Trap::TrapBase;
using Game::Trap::TrapLoadSetting;
using MapConfig = Game::Gameplay::Level::Maps::MapConfig;

// A trap kind that counts what it is asked to do.
class CountingTrap : public TrapBase {
 public:
  // Has to be spelled out, because declaring the copy constructor suppresses the implicit default
  // one and AddComponent<CountingTrap>() passes no arguments.
  CountingTrap() = default;
  CountingTrap(const CountingTrap&) = default;

  // Calls received by this one trap object. Each override counts first and then runs the base
  // method, so the trap still behaves as a TrapBase while the tests tell one call from two.
  int prepared = 0;
  int played = 0;
  int restored = 0;

  void Prepare() override {
    ++prepared;
    TrapBase::Prepare();
  }
  void Play() override {
    ++played;
    TrapBase::Play();
  }
  void Restore() override {
    ++restored;
    TrapBase::Restore();
  }
};

// Chunk i starts at z = 50 * i and its finish marker stands 20 further on, so the three markers
// are at z 20, 70 and 120.
constexpr float kChunkLength = 50.0f;
constexpr float kFinishZ = 20.0f;
constexpr int kChunks = 3;

// The path has to match a registered prefab for the trap to load, while the name is what the list
// of recent choices is compared with. The draw table uses names such as "T1" that have no prefab,
// which works because those settings are never loaded.
std::shared_ptr<TrapLoadSetting> Setting(const std::string& kind) {
  auto setting = std::make_shared<TrapLoadSetting>();
  setting->path = "Test/Traps/" + kind;
  setting->name = kind;
  return setting;
}

// Maps of three chunks (each a finish marker, a road piece with and one without a hole, the
// candidate traps given), a loose crate, an obstacle that starts kinematic and a group of two;
// traps that count their calls, "Pit" needing the road with a hole.
class MapsTest : public GameTesting::DuelWorldTest {
 protected:
  MapsTest() {
    for (const char* kind : {"Saw", "Pit", "Spin", "Drop"}) {
      // Captured by value, since the prefab builder runs after this loop has ended. Of the four
      // kinds just "Pit" asks for the road with a hole.
      const bool hole = std::string(kind) == "Pit";
      Engine::Prefabs::Register(std::string("Test/Traps/") + kind, [hole](SceneObject& root) {
        root.AddComponent<CountingTrap>().requireTerrainHole = hole;
      });
    }
    for (const char* name : {"Quarry", "Harbor", "Desert"}) {
      // Captures the fixture, so a map is built from the candidates as they stand when it is
      // loaded. A test may therefore replace the list after construction, as long as it does so
      // before LoadMap.
      Engine::Prefabs::Register(std::string("Test/Maps/") + name, [this](SceneObject& root) { BuildMap(root); });
    }

    room.nicksFile = "A\nB\n";
    levelStandIn.shop = nullptr;
    for (int i = 0; i < 3; ++i) {
      auto& slot = Child(mapsObject, "Map slot " + std::to_string(i));
      maps.mapLoaders.emplace_back(&slot.AddComponent<Utils::ResourceObjectLoader>());
    }
    maps.debugLoader = &Child(mapsObject, "Debug slot").AddComponent<Utils::ResourceObjectLoader>();
    // These slots are not handed to the loader in a list as the map slots are, so they are put in
    // place as its children before the component is added. Five is one short of what two maps with
    // three traps each would hold together.
    for (int i = 0; i < 5; ++i) Child(trapsObject, "Trap slot " + std::to_string(i)).AddComponent<Utils::ResourceObjectLoader>();
    traps = &trapsObject.AddComponent<Game::Trap::TrapsLoader>();
  }

  // Runs once per loaded copy, so two slots with the same map get separate chunks, bodies and trap
  // choices. The road with a hole starts hidden, and a chunk swaps it with the full road when its
  // trap needs the hole.
  void BuildMap(SceneObject& root) {
    auto& map = root.AddComponent<MapObject>();
    for (int i = 0; i < kChunks; ++i) {
      auto& chunkObject = Child(root, "Chunk" + std::to_string(i), {0.0f, 0.0f, kChunkLength * static_cast<float>(i)});
      auto& chunk = chunkObject.AddComponent<MapChunk>();
      chunk.finishLine = &Child(chunkObject, "Finish", {0.0f, 0.0f, kFinishZ});
      chunk.fullRoadObjects = {&Child(chunkObject, "Road")};
      auto& hole = Child(chunkObject, "RoadWithHole");
      hole.SetActive(false);
      chunk.roadWithHoleObjects = {&hole};
      // Copies the list, so later changes to candidates do not reach a map that is already built.
      chunk.traps = candidates;
      map.chunks.emplace_back(&chunk);
    }
    map.endDistancePoint = &Child(root, "End", {0.0f, 0.0f, 200.0f}).Transform();
    Body(root, "Crate", {5.0f, 0.5f, 10.0f}, false);
    auto& obstacle = Body(root, "Cone", {-5.0f, 0.5f, 10.0f}, false).GameObject().AddComponent<Game::Obstacles::Obstacle>();
    obstacle.isKinematicOnStart = true;
    auto& groupObject = Child(root, "Barrels", {0.0f, 0.5f, 30.0f});
    groupObject.AddComponent<Engine::BoxCollider>().SetIsTrigger(true);
    groupObject.AddComponent<Game::Obstacles::ObstacleGroup>();
    for (float x : {-1.0f, 1.0f}) {
      Body(groupObject, "Barrel", {x, 0.0f, 0.0f}, true).GameObject().AddComponent<Game::Obstacles::Obstacle>()
          .isKinematicOnStart = true;
    }
  }

  // Adds a level to the end of the chain, with one default opponent per fight. The number of
  // fights matters because chunks beyond it draw no trap: two fights on three chunks leave the
  // last one empty. The next level is not known until configs() has run, so the tests create their
  // levels first.
  LevelConfig& Level(const std::string& name, const std::string& map, int fights) {
    auto& object = Child(levelsObject, name);
    auto& level = object.AddComponent<LevelConfig>();
    level.opponents.resize(static_cast<std::size_t>(fights));
    auto config = std::make_shared<MapConfig>();
    config->mapPath = "Test/Maps/" + map;
    config->mapName = map;
    level.SetMapConfig(config);
    return level;
  }

  // The counter is never reset within a test, so after a second load a value of 2 means that both
  // completions ran.
  void LoadMap(LevelConfig& level) {
    maps.LoadMap(level, [this] { ++completions; });
  }

  // Null when the slot holds nothing, as after a failed load. The index is not checked, so it must
  // be below the number of map slots.
  MapObject* MapIn(int slot) const {
    auto* object = maps.mapLoaders[static_cast<std::size_t>(slot)]->LoadedObject();
    return object != nullptr ? object->GetComponent<MapObject>() : nullptr;
  }
  // Also false for an empty slot, so a false result alone does not prove that a parked map is
  // there.
  bool SlotActive(int slot) const {
    auto* object = maps.mapLoaders[static_cast<std::size_t>(slot)]->LoadedObject();
    return object != nullptr && object->ActiveSelf();
  }
  // Null both when the chunk holds no trap and when the trap is of another kind, since a
  // dynamic_cast of null gives null.
  static CountingTrap* TrapOf(const MapObject& map, int chunk) {
    return dynamic_cast<CountingTrap*>(map.chunks[static_cast<std::size_t>(chunk)]->currentTrap.Get());
  }
  // Gives "-" for a chunk without a trap, which lets a test compare names without a null check of
  // its own.
  static std::string TrapName(const MapObject& map, int chunk) {
    auto* trap = TrapOf(map, chunk);
    return trap != nullptr ? trap->GameObject().Name() : "-";
  }

  std::vector<std::shared_ptr<TrapLoadSetting>> candidates{Setting("Saw"), Setting("Pit"), Setting("Spin")};
  // Members are initialized in the order they are declared, so mapsObject must stay above maps,
  // whose initializer uses it. The traps pointer starts null because its loader is added in the
  // constructor body, after the slots.
  GameTesting::DuelTestLevel& levelStandIn = SceneObject::Create("Level").AddComponent<GameTesting::DuelTestLevel>();
  Game::Player::NameGenerator& room = SceneObject::Create("Room").AddComponent<Game::Player::NameGenerator>();
  SceneObject& levelsObject = SceneObject::Create("Levels");
  SceneObject& mapsObject = SceneObject::Create("Maps");
  MapsLoader& maps = mapsObject.AddComponent<MapsLoader>();
  SceneObject& trapsObject = SceneObject::Create("Traps");
  Game::Trap::TrapsLoader* traps = nullptr;
  int completions = 0;
};

TEST_F(MapsTest, TheSlotsAreFilledAlongTheChainAndOnlyTheLevelsMapIsActiveAndPrepared) {
  LevelConfig& quarry = Level("L1", "Quarry", 3);
  LevelConfig& harbor = Level("L2", "Harbor", 2);
  LevelConfig& desert = Level("L3", "Desert", 2);
  levelsObject.AddComponent<Game::Level::ConfigsContainer>().configs();
  // The last level leads back to the first, which is why a load starting at Harbor fills the slots
  // with Harbor, Desert and then Quarry.
  ASSERT_EQ(desert.nextConfig.Get(), &quarry);

  LoadMap(harbor);
  EXPECT_EQ(completions, 0) << "the maps arrive on later frames";
  // Enough frames for the maps to arrive and for the traps they ask for afterwards to arrive too.
  Steps(8);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(maps.MapsToLoad(), 0);
  const std::string expected[] = {"Harbor", "Desert", "Quarry"};
  for (int slot = 0; slot < 3; ++slot) {
    ASSERT_NE(MapIn(slot), nullptr) << slot;
    EXPECT_EQ(MapIn(slot)->GameObject().Name(), expected[slot]);
  }
  EXPECT_TRUE(SlotActive(0));
  EXPECT_FALSE(SlotActive(1));
  EXPECT_FALSE(SlotActive(2));
  EXPECT_EQ(maps.GetMap(harbor), MapIn(0));
  EXPECT_EQ(maps.GetMap(quarry), MapIn(2));

  // Two fights, three chunks: the third chunk shows the unbroken road with no marker and no trap.
  MapObject& map = *MapIn(0);
  EXPECT_NE(TrapName(map, 0), "-");
  EXPECT_NE(TrapName(map, 1), "-");
  EXPECT_EQ(TrapName(map, 2), "-");
  EXPECT_FALSE(map.chunks[2]->finishLine->ActiveSelf());
  EXPECT_TRUE(map.chunks[2]->fullRoadObjects[0]->ActiveSelf());
  EXPECT_EQ(traps->HeldCount(), 2u) << "the parked maps drew nothing";
}

TEST_F(MapsTest, AMapThatFailsAndTheSlotsBeyondAChainThatEndsStillLetTheLoadingFinish) {
  // No prefab is registered under this name, so slot 0 fails. A lone level also has no next one,
  // so slots 1 and 2 have nothing to load, and the completion must still come.
  LevelConfig& only = Level("L1", "Nowhere", 1);
  levelsObject.AddComponent<Game::Level::ConfigsContainer>().configs();
  ASSERT_EQ(only.nextConfig.Get(), nullptr);
  LoadMap(only);
  Steps(8);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(maps.GetMap(only), nullptr);
  for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(MapIn(slot), nullptr);
  EXPECT_EQ(only.GetFinishPositionForOpponent(only.opponents[0]), glm::vec3(0.0f));
}

TEST_F(MapsTest, ALevelWhoseMapIsInASlotStartsAtOnceAndTheOtherMapsAreParked) {
  LevelConfig& quarry = Level("L1", "Quarry", 3);
  LevelConfig& harbor = Level("L2", "Harbor", 3);
  Level("L3", "Desert", 3);
  levelsObject.AddComponent<Game::Level::ConfigsContainer>().configs();
  LoadMap(quarry);
  Steps(8);
  MapObject& quarryMap = *maps.GetMap(quarry);
  ASSERT_NE(TrapOf(quarryMap, 0), nullptr);
  // A Ref rather than a plain pointer, because the trap is destroyed during the test and the Ref
  // then tests false where a pointer would dangle.
  const Engine::Ref<CountingTrap> quarryTrap(TrapOf(quarryMap, 0));

  LoadMap(harbor);
  EXPECT_EQ(completions, 2) << "no loading: the completion ran inside the call";
  EXPECT_FALSE(quarryMap.GameObject().ActiveSelf());
  EXPECT_TRUE(maps.GetMap(harbor)->GameObject().ActiveSelf());
  EXPECT_EQ(quarryTrap->restored, 2) << "restored with its map, and again as its chunk was switched off";
  EXPECT_EQ(TrapName(quarryMap, 0), "-") << "a parked map lets its traps go";
  EXPECT_FALSE(quarryMap.chunks[0]->isPrepared);
  Steps(8);
  EXPECT_FALSE(quarryTrap) << "a trap no chunk holds is unloaded";
  // Harbor's three traps and none of Quarry's. Had Quarry kept its own, six would be needed and
  // there are five slots.
  EXPECT_EQ(traps->HeldCount(), 3u);

  // Back on the first map: its chunks draw again.
  LoadMap(quarry);
  Steps(8);
  EXPECT_NE(TrapName(quarryMap, 0), "-");
  EXPECT_EQ(TrapName(*maps.GetMap(harbor), 0), "-");
  EXPECT_EQ(traps->HeldCount(), 3u);
}

TEST_F(MapsTest, OneMapInTwoSlotsIsTheLevelsOnlyInTheFirst) {
  LevelConfig& first = Level("L1", "Quarry", 1);
  Level("L2", "Harbor", 1);
  Level("L3", "Quarry", 1);
  levelsObject.AddComponent<Game::Level::ConfigsContainer>().configs();
  LoadMap(first);
  Steps(8);
  EXPECT_TRUE(SlotActive(0));
  EXPECT_FALSE(SlotActive(2)) << "the second copy waits parked";
  EXPECT_EQ(TrapName(*MapIn(2), 0), "-");
  // Loading the same level again must pick slot 0 once more and leave the copy in slot 2 parked,
  // although both hold a map with the same path.
  LoadMap(first);
  EXPECT_TRUE(SlotActive(0));
  EXPECT_FALSE(SlotActive(2));
  EXPECT_EQ(traps->HeldCount(), 1u);
}

TEST_F(MapsTest, FinishPositionsComeFromTheLoadedMapsChunksTheLastServingTheFightsBeyond) {
  // Five fights on three chunks, so the chunk index stops at 2. Opponent 1 finishes at 50 + 20 =
  // 70 and has 120 next, while opponent 4 gets 120 for both.
  LevelConfig& level = Level("L1", "Quarry", 5);
  levelsObject.AddComponent<Game::Level::ConfigsContainer>().configs();
  EXPECT_EQ(level.GetFinishPositionForOpponent(level.opponents[0]), glm::vec3(0.0f)) << "not loaded yet";
  LoadMap(level);
  Steps(8);
  const struct {
    int opponent;
    float finishZ;
    float nextZ;
  } cases[] = {{0, kFinishZ, kChunkLength + kFinishZ},
               {1, kChunkLength + kFinishZ, 2 * kChunkLength + kFinishZ},
               {2, 2 * kChunkLength + kFinishZ, 2 * kChunkLength + kFinishZ},
               {4, 2 * kChunkLength + kFinishZ, 2 * kChunkLength + kFinishZ}};
  for (const auto& c : cases) {
    const auto& opponent = level.opponents[static_cast<std::size_t>(c.opponent)];
    EXPECT_EQ(level.GetFinishPositionForOpponent(opponent), glm::vec3(0.0f, 0.0f, c.finishZ)) << c.opponent;
    EXPECT_EQ(level.GetNextFinishPositionForOpponent(opponent), glm::vec3(0.0f, 0.0f, c.nextZ)) << c.opponent;
  }
  EXPECT_EQ(maps.GetMap(level)->EndingDistance(), glm::vec3(0.0f, 0.0f, 200.0f));
}

TEST_F(MapsTest, TheDebugMapReplacesEveryNormalSlotWhenItArrivesAndAFailedOneChangesNothing) {
  LevelConfig& level = Level("L1", "Quarry", 1);
  levelsObject.AddComponent<Game::Level::ConfigsContainer>().configs();
  LoadMap(level);
  Steps(8);
  // The failed load goes first, while slot 0 is still active, so the check shows that the normal
  // map is switched off by the arrival of a debug map and not by the request.
  auto missing = std::make_shared<MapConfig>();
  missing->mapPath = "Test/Maps/Nowhere";
  maps.LoadDebugMap(missing);
  Steps(4);
  EXPECT_TRUE(SlotActive(0));

  auto desert = std::make_shared<MapConfig>();
  desert->mapPath = "Test/Maps/Desert";
  maps.LoadDebugMap(desert);
  Steps(4);
  EXPECT_FALSE(SlotActive(0));
  ASSERT_NE(maps.debugLoader->LoadedObject(), nullptr);
  EXPECT_TRUE(maps.debugLoader->LoadedObject()->ActiveSelf());
}

// Trap choice: each chunk draws with its seed from the shared generator and puts it back; a
// candidate among the two most recent choices of any chunk gives way to the next.
TEST_F(MapsTest, ADrawAmongTheRecentChoicesMovesOnAtMostTwice) {
  auto& chunk = SceneObject::Create("Chunk").AddComponent<MapChunk>();
  // With T1 and T2 recent, a draw of 0 moves to 1 and then to 2, which is free. With T3 recent, a
  // draw of 2 wraps round to 0. When both of two candidates are recent, 0 moves to 1 and back to
  // 0, and the limit of two moves makes it settle there instead of searching on.
  const struct {
    std::vector<std::string> candidates;
    std::vector<std::string> recent;
    std::size_t drawn;
    std::size_t chosen;
  } cases[] = {
      {{"T1", "T2", "T3"}, {"T1", "T2"}, 0, 2},
      {{"T1", "T2", "T3"}, {"T1", "T2"}, 1, 2},
      {{"T1", "T2", "T3"}, {"T1", "T2"}, 2, 2},
      {{"T1", "T2", "T3"}, {"T2"}, 0, 0},
      {{"T1", "T2", "T3"}, {"T3"}, 2, 0},
      {{"T1", "T2"}, {"T1", "T2"}, 0, 0},
      {{"T1"}, {"T1"}, 0, 0},
  };
  for (const auto& c : cases) {
    chunk.traps.clear();
    for (const auto& name : c.candidates) chunk.traps.push_back(Setting(name));
    // The list is static and shared by all chunks, so it is set afresh for each row. Otherwise one
    // row's history would decide the next.
    MapChunk::lastTraps().assign(c.recent.begin(), c.recent.end());
    EXPECT_EQ(chunk.ChooseCandidate(c.drawn), c.chosen) << c.candidates.size() << " candidates, drew " << c.drawn;
  }
}

TEST_F(MapsTest, TheDrawIsSeededPerChunkRemembersTheLastTwoAndLeavesTheSharedSequenceAlone) {
  candidates = {Setting("Saw"), Setting("Pit"), Setting("Spin"), Setting("Drop")};
  std::vector<std::size_t> draws;
  // The room number will be 7, and chunk i draws with seed 7 + i. The range of 0 to 4 matches the
  // four candidates.
  for (int seed : {7, 8, 9}) {
    Engine::Random::SeededScope seeded(seed);
    draws.push_back(static_cast<std::size_t>(Engine::Random::Range(0, 4)));
  }
  // Works out the expected names by replaying the draws in chunk order, keeping the last two
  // choices in its own queue. The order matters, because each choice limits the one after it.
  std::vector<std::string> expected;
  std::deque<std::string> recent;
  for (std::size_t drawn : draws) {
    auto& chunk = SceneObject::Create("Probe").AddComponent<MapChunk>();
    chunk.traps = candidates;
    MapChunk::lastTraps() = recent;
    expected.push_back(candidates[chunk.ChooseCandidate(drawn)]->name);
    if (recent.size() >= 2) recent.pop_front();
    recent.push_back(expected.back());
  }
  // The replay left its own names in the static list, and the real load has to start without that
  // history to give the same result.
  MapChunk::lastTraps().clear();

  room.RandomizeNewRoom();
  // One call above and six here bring the room counter to 7, the first of the seeds used in the
  // replay.
  for (int i = 0; i < 6; ++i) room.RandomizeNewRoom();
  ASSERT_EQ(room.RoomCounter(), 7);
  LevelConfig& level = Level("L1", "Quarry", 3);
  levelsObject.AddComponent<Game::Level::ConfigsContainer>().configs();
  // Puts the shared generator in a known state, which must be found unchanged once the chunks have
  // drawn with their own seeds.
  Engine::Random::InitState(123);
  const auto before = Engine::Random::GetState();
  LoadMap(level);
  Steps(8);
  EXPECT_EQ(Engine::Random::GetState(), before);
  MapObject& map = *maps.GetMap(level);
  EXPECT_EQ((std::vector<std::string>{TrapName(map, 0), TrapName(map, 1), TrapName(map, 2)}), expected)
      << "seeds are the room number plus the chunk index";
  // Three choices were made and two are remembered, so the first has dropped out and the other two
  // remain, oldest first.
  EXPECT_EQ(MapChunk::lastTraps(), std::deque<std::string>(expected.begin() + 1, expected.end()));
}

TEST_F(MapsTest, AnArrivingTrapStandsAtTheFinishLineOnItsRoadAndIsArmedWhenAskedBefore) {
  candidates = {Setting("Pit")};
  LevelConfig& level = Level("L1", "Quarry", 2);
  levelsObject.AddComponent<Game::Level::ConfigsContainer>().configs();
  LoadMap(level);
  Steps(3);
  MapObject& map = *MapIn(0);
  // Asks for chunk 1's trap early in the load. A trap that has not arrived yet must be armed on
  // arrival, so a lost request would leave prepared at 0. Indexes 7 and -1 lie outside the three
  // chunks and must be ignored.
  map.PrepareTrap(1);
  map.PrepareTrap(7);
  map.PrepareTrap(-1);
  Steps(6);
  CountingTrap* trap = TrapOf(map, 1);
  ASSERT_NE(trap, nullptr);
  EXPECT_TRUE(trap->GameObject().ActiveSelf());
  // Chunk 1 starts at z 50 and its marker is 20 further, so the trap stands at 70. Being a "Pit",
  // it also turns the full road off and the road with the hole on.
  EXPECT_EQ(trap->Transform().Position(), glm::vec3(0.0f, 0.0f, kChunkLength + kFinishZ));
  EXPECT_EQ(trap->prepared, 1);
  EXPECT_EQ(TrapOf(map, 0)->prepared, 0);
  const MapChunk& chunk = *map.chunks[1];
  EXPECT_FALSE(chunk.fullRoadObjects[0]->ActiveSelf());
  EXPECT_TRUE(chunk.roadWithHoleObjects[0]->ActiveSelf());
  EXPECT_FALSE(chunk.finishLine->ActiveSelf());

  map.PlayTrap(1);
  // Index 3 is one past the last chunk and must do nothing, so the count stays at 1.
  map.PlayTrap(3);
  EXPECT_EQ(trap->played, 1);
}

TEST_F(MapsTest, TheFightsAlreadyWonShowTheUnbrokenRoadAndDrawNoTrap) {
  LevelConfig& level = Level("L1", "Quarry", 3);
  levelsObject.AddComponent<Game::Level::ConfigsContainer>().configs();
  // Chunks 0 and 1 count as won, which leaves chunk 2 alone to draw. That gives one held trap and
  // one remembered name.
  levelStandIn.mapChunkIndex = 2;
  LoadMap(level);
  Steps(8);
  MapObject& map = *MapIn(0);
  EXPECT_EQ(TrapName(map, 0), "-");
  EXPECT_EQ(TrapName(map, 1), "-");
  EXPECT_NE(TrapName(map, 2), "-");
  EXPECT_EQ(traps->HeldCount(), 1u);
  EXPECT_EQ(MapChunk::lastTraps().size(), 1u);

  // The level comes round again (the chain looped): the won chunks draw once more.
  levelStandIn.mapChunkIndex = 0;
  LoadMap(level);
  Steps(8);
  EXPECT_NE(TrapName(map, 0), "-");
  EXPECT_NE(TrapName(map, 1), "-");
  EXPECT_EQ(traps->HeldCount(), 3u);
}

TEST_F(MapsTest, RetryingAFightPutsTheMapBackAndKeepsEachChunksTrap) {
  Ground();
  LevelConfig& level = Level("L1", "Quarry", 2);
  levelsObject.AddComponent<Game::Level::ConfigsContainer>().configs();
  LoadMap(level);
  Steps(8);
  MapObject& map = *MapIn(0);
  const Engine::Ref<CountingTrap> trap(TrapOf(map, 0));
  ASSERT_TRUE(trap);
  // These pointers stay valid across the second LoadMap because a retry restores the loaded map in
  // place and does not build a new one.
  auto* crate = map.GameObject().Transform().Find("Crate")->GameObject().GetComponent<Engine::Rigidbody>();
  auto* cone = map.GameObject().Transform().Find("Cone")->GameObject().GetComponent<Engine::Rigidbody>();
  auto& group = *map.GameObject().GetComponentInChildren<Game::Obstacles::ObstacleGroup>();
  EXPECT_TRUE(cone->IsKinematic()) << "kinematic from its first frame";

  const glm::vec3 crateStart{5.0f, 0.5f, 10.0f};
  crate->SetVelocity({3.0f, 4.0f, 0.0f});
  cone->SetIsKinematic(false);
  cone->SetVelocity({0.0f, 3.0f, 0.0f});
  group.isBroken = true;
  Steps(20);
  // Makes sure the crate really moved. Without this, the position check after the retry would pass
  // even if nothing had been restored.
  ASSERT_GT(glm::distance(crate->Transform().Position(), crateStart), 1.0f);

  LoadMap(level);
  EXPECT_EQ(completions, 2);
  // Exact comparison works because no frame is stepped between the retry and the checks, so
  // physics has not touched the bodies again.
  EXPECT_EQ(crate->Transform().Position(), crateStart);
  EXPECT_EQ(crate->Velocity(), glm::vec3(0.0f));
  EXPECT_TRUE(cone->IsKinematic());
  EXPECT_FALSE(group.isBroken);
  // Once, against twice for a parked map, whose chunks are switched off as well.
  EXPECT_EQ(trap->restored, 1);
  EXPECT_EQ(TrapOf(map, 0), trap.Get()) << "no new draw";
}

TEST_F(MapsTest, AChunkWithNoCandidatesGetsNoTrapAndSaysSoOnce) {
  candidates.clear();
  LevelConfig& level = Level("L1", "Quarry", 1);
  levelsObject.AddComponent<Game::Level::ConfigsContainer>().configs();
  LoadMap(level);
  Steps(8);
  // The second load must not report the missing candidates again, so one error is expected in
  // total.
  LoadMap(level);
  EXPECT_EQ(TrapName(*MapIn(0), 0), "-");
  EXPECT_EQ(CountLogs(Engine::LogKind::Error), 1);
  EXPECT_TRUE(MapChunk::lastTraps().empty());
}

// Each chunk holds its own trap object, and a slot a chunk holds is never taken from it.
TEST_F(MapsTest, EachChunkGetsItsOwnTrapAndWithNoSlotLeftTheLoadFails) {
  candidates = {Setting("Saw")};
  auto& moreTraps = SceneObject::Create("TwoSlots");
  for (int i = 0; i < 2; ++i) Child(moreTraps, "Slot").AddComponent<Utils::ResourceObjectLoader>();
  // The chunks reach the trap loader through Instance(), so the five-slot loader is switched off
  // before the small one is added. The assertion below confirms that the small one took its place.
  traps->GameObject().SetActive(false);
  auto& small = moreTraps.AddComponent<Game::Trap::TrapsLoader>();
  ASSERT_EQ(Game::Trap::TrapsLoader::Instance(), &small);

  LevelConfig& level = Level("L1", "Quarry", 3);
  levelsObject.AddComponent<Game::Level::ConfigsContainer>().configs();
  LoadMap(level);
  Steps(8);
  MapObject& map = *MapIn(0);
  ASSERT_NE(TrapOf(map, 0), nullptr);
  ASSERT_NE(TrapOf(map, 1), nullptr);
  // Both chunks chose the same kind, yet each must hold an object of its own. The third chunk
  // finds both slots taken, stays empty and logs the failure.
  EXPECT_NE(TrapOf(map, 0), TrapOf(map, 1));
  EXPECT_EQ(TrapOf(map, 2), nullptr);
  EXPECT_TRUE(Logged(Engine::LogKind::Error, "Trap load failed: Test/Traps/Saw"));

  // The first fight won: its chunk lets the trap go and the slot is free again.
  levelStandIn.mapChunkIndex = 1;
  map.HidePrevTraps();
  Steps(2);
  EXPECT_EQ(small.HeldCount(), 1u);
  bool arrived = false;
  // Succeeds only if the released slot can be used again, since the other is still held. The
  // callback writes to a local variable, so the frames that deliver the trap are stepped before
  // the test ends.
  small.Load(Setting("Spin"), [&](TrapBase&) { arrived = true; }, nullptr);
  Steps(4);
  EXPECT_TRUE(arrived);
}

TEST_F(MapsTest, ATrapArrivingAfterItsMapWasParkedGoesStraightBack) {
  LevelConfig& quarry = Level("L1", "Quarry", 1);
  LevelConfig& harbor = Level("L2", "Harbor", 1);
  levelsObject.AddComponent<Game::Level::ConfigsContainer>().configs();
  LoadMap(quarry);
  // The maps have arrived (the completion ran); their traps are still on the way.
  while (completions == 0) Steps(1);
  MapObject& quarryMap = *maps.GetMap(quarry);
  ASSERT_EQ(TrapName(quarryMap, 0), "-");
  LoadMap(harbor);
  Steps(8);
  EXPECT_EQ(TrapName(quarryMap, 0), "-");
  EXPECT_NE(TrapName(*maps.GetMap(harbor), 0), "-");
  // Harbor's trap alone. Quarry's late arrival must neither attach to its parked chunk nor keep a
  // slot.
  EXPECT_EQ(traps->HeldCount(), 1u);
}

TEST_F(MapsTest, ObstaclesRestUntilHitAndAGroupFallsWhenACarBodyEntersIt) {
  Ground();
  auto& road = SceneObject::Create("Road");
  auto& cone = Body(road, "Cone", {0.0f, 0.5f, 0.0f}, false);
  auto& obstacle = cone.GameObject().AddComponent<Game::Obstacles::Obstacle>();
  obstacle.isKinematicOnStart = true;
  auto& groupObject = Child(road, "Group", {10.0f, 0.5f, 0.0f});
  groupObject.AddComponent<Engine::BoxCollider>().SetSize({4.0f, 2.0f, 2.0f});
  groupObject.GetComponent<Engine::BoxCollider>()->SetIsTrigger(true);
  std::vector<Engine::Rigidbody*> barrels;
  for (float x : {-1.0f, 1.0f}) {
    auto& barrel = Body(groupObject, "Barrel", {x, 0.0f, 0.0f}, true, glm::vec3(0.8f));
    barrel.GameObject().AddComponent<Game::Obstacles::Obstacle>().isKinematicOnStart = true;
    barrels.push_back(&barrel);
  }
  auto& group = groupObject.AddComponent<Game::Obstacles::ObstacleGroup>();
  Steps(2);
  EXPECT_TRUE(cone.IsKinematic());
  EXPECT_EQ(group.Obstacles().size(), 2u);

  // A block sliding into the cone sets it loose.
  auto& ball = Body(road, "Block", {0.0f, 0.5f, -4.0f}, false, glm::vec3(0.6f));
  ball.SetVelocity({0.0f, 0.0f, 8.0f});
  Steps(40);
  EXPECT_FALSE(cone.IsKinematic());

  // Read back without stepping a frame, so the cone must be at its exact starting position, at
  // rest and kinematic again.
  obstacle.Restore();
  EXPECT_EQ(cone.Transform().LocalPosition(), glm::vec3(0.0f, 0.5f, 0.0f));
  EXPECT_TRUE(cone.IsKinematic());
  EXPECT_EQ(cone.Velocity(), glm::vec3(0.0f));

  // Only a car body (layer 20) breaks a group.
  const struct {
    int layer;
    bool breaks;
  } visitors[] = {{8, false}, {20, true}};
  // The group is restored at the start of each round, so a result cannot come from the visitor
  // before it.
  for (const auto& v : visitors) {
    group.Restore();
    auto& visitor = Body(road, "Visitor", {10.0f, 3.5f, -3.0f}, false, glm::vec3(0.5f));
    visitor.GameObject().SetLayer(v.layer);
    visitor.SetUseGravity(false);
    visitor.SetVelocity({0.0f, -0.0f, 6.0f});
    // Lowers the visitor from y 3.5 to the height of the group, which it enters from z -3. At x 10
    // it heads between the barrels centred at 9 and 11, and with gravity off it keeps its height
    // on the way.
    visitor.Transform().SetPosition({10.0f, 1.0f, -3.0f});
    Steps(30);
    EXPECT_EQ(group.isBroken, v.breaks) << v.layer;
    for (auto* barrel : barrels) EXPECT_EQ(barrel->IsKinematic(), !v.breaks) << v.layer;
    // Removed before the next round, so that the layer 8 body is not still in the group when the
    // layer 20 one arrives.
    Engine::Destroy(visitor.GameObject());
    Steps(1);
  }
  // The last visitor broke the group, so this restore has real work to do: clear the flag and make
  // both barrels kinematic again.
  group.Restore();
  EXPECT_FALSE(group.isBroken);
  for (auto* barrel : barrels) EXPECT_TRUE(barrel->IsKinematic());
}

}  // namespace
