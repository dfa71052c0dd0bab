/*
 * Checks how fights, levels and the championship keep their progress and hand over to one another.
 * Levels under a container form a chain: configs() loads their records, links each active level to
 * the next and links the last back to a loopable one. NextAfterCompleted saves a finished level
 * and picks the next, and Advance and Play repeat that step to walk the chain. The championship
 * level stands outside the container and is spliced in after the current level when it starts. Its
 * map index, counter and running flag live in the preferences beside the level records, so a level
 * built later in a test picks them up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/scene/scene_object.h"
#include "engine/storage/prefs.h"
#include "game/duel/car/car_load_setting.h"
#include "game/duel/car/level_shop.h"
#include "game/duel/level/configs_container.h"
#include "game/duel/level/level_config.h"
#include "game/duel/level/special_level_config.h"
#include "game/duel/map/map_config.h"
#include "tests/game/duel/duel_test_level.h"
#include "tests/game/foundation/foundation_test_support.h"

namespace {

using Engine::SceneObject;
using Game::Level::ConfigsContainer;
using Game::Level::LevelConfig;
using Game::Level::SpecialLevelConfig;
using MapConfig = Game::Gameplay::Level::Maps::MapConfig;

// With these defaults {"L1"} stands for a loopable level with two fights.
struct LevelSpec {
  std::string name;
  int fights = 2;
  bool loopable = true;
};

class LevelChainTest : public GameTesting::FoundationTest {
 protected:
  // The level goes under the container's object, where configs() finds it, and the order of the
  // calls becomes the order of the chain. The resize fills in fights that are not won and have no
  // stars.
  LevelConfig& AddLevel(const LevelSpec& spec) {
    auto& object = SceneObject::Create(spec.name);
    object.Transform().SetParent(&containerObject.Transform());
    auto& level = object.AddComponent<LevelConfig>();
    level.canBeLooped = spec.loopable;
    level.opponents.resize(static_cast<std::size_t>(spec.fights));
    return level;
  }

  // Only creates the levels. Their links and saved progress come with container.configs(), so a
  // test calls that afterwards.
  std::vector<LevelConfig*> MakeChain(const std::vector<LevelSpec>& specs) {
    std::vector<LevelConfig*> levels;
    for (const auto& spec : specs) levels.push_back(&AddLevel(spec));
    return levels;
  }

  // Marks the fights won in memory only; the record is written by Save, or by NextAfterCompleted
  // when the level is left.
  static void Win(LevelConfig& level) {
    for (auto& opponent : level.opponents) opponent.Complete();
  }

  // What the level flow does after a level is completed: the next-level rule until it lands on one
  // still to play.
  LevelConfig* Advance(LevelConfig* level) {
    // The limit of 10 steps keeps a rule that never reaches an open level from hanging the test;
    // the level returned is then still a completed one. A null level ends the walk and is returned
    // as it is.
    for (int guard = 0; guard < 10 && level != nullptr && level->IsCompleted(); ++guard) {
      level = container.NextAfterCompleted(*level).level;
    }
    return level;
  }

  // Returns the names of up to count levels in the order played. The last one is won and left
  // through Advance too, so the next-level rule runs at least once for each name.
  std::vector<std::string> Play(LevelConfig* level, int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count && level != nullptr; ++i) {
      names.push_back(level->GameObject().Name());
      Win(*level);
      level = Advance(level);
    }
    return names;
  }

  // The order of these two members counts: the container is added to the object created here. Both
  // initializers run after the base fixture's constructor.
  SceneObject& containerObject = SceneObject::Create("Levels");
  ConfigsContainer& container = containerObject.AddComponent<ConfigsContainer>();
};

TEST_F(LevelChainTest, TheProgressRecordIsWrittenUnderTheLevelNameWithItsFieldsInOrder) {
  LevelConfig& level = AddLevel({"Quarry", 3});
  level.opponents[0].Complete();
  level.opponents[0].startAchieved = 2;
  level.Save();
  // The field startAchieved is stored under the name starsAchieved. The level is saved as not
  // completed because only one of its three fights is won.
  EXPECT_EQ(Engine::Prefs::GetString("Quarry_level_data_2"),
            R"({"isCompleted":false,"opponents":[{"starsAchieved":2,"isCompleted":true},)"
            R"({"starsAchieved":0,"isCompleted":false},{"starsAchieved":0,"isCompleted":false}]})");
  Win(level);
  level.Save();
  // With position 0, rfind can match only at the start of the text, so this checks the prefix
  // alone.
  EXPECT_EQ(Engine::Prefs::GetString("Quarry_level_data_2").rfind(R"({"isCompleted":true,)", 0), 0u);

  // Restore clears wins and stars and also writes the record: the saved prefix changes with no
  // Save in between.
  level.Restore();
  for (const auto& opponent : level.opponents) {
    EXPECT_FALSE(opponent.isCompleted);
    EXPECT_EQ(opponent.startAchieved, 0);
  }
  EXPECT_EQ(Engine::Prefs::GetString("Quarry_level_data_2").rfind(R"({"isCompleted":false,)", 0), 0u);
}

// The level is authored with two fights, the second already worth 3 stars, to tell "as authored"
// from "loaded".
TEST_F(LevelChainTest, LoadingCopiesTheEntriesBothHaveAndLeavesTheRestAsAuthored) {
  // The last four fields are the win and the stars expected for each of the two fights. With one
  // saved entry the second fight keeps its authored 3 stars; with three, the surplus entry is
  // dropped and the second fight takes its saved 2. In the last case the second entry has no
  // isCompleted, so its 2 stars are taken and the win stays false.
  const struct {
    const char* name;
    const char* saved;
    bool first;
    int firstStars;
    bool second;
    int secondStars;
  } cases[] = {
      {"nothing saved", "", false, 0, false, 3},
      {"one entry", R"({"isCompleted":false,"opponents":[{"starsAchieved":1,"isCompleted":true}]})", true, 1, false, 3},
      {"more entries than fights",
       R"({"isCompleted":true,"opponents":[{"starsAchieved":1,"isCompleted":true},)"
       R"({"starsAchieved":2,"isCompleted":true},{"starsAchieved":3,"isCompleted":true}]})",
       true, 1, true, 2},
      {"completion is recomputed, not read", R"({"isCompleted":true,"opponents":[]})", false, 0, false, 3},
      {"a field left out keeps its default", R"({"opponents":[{"isCompleted":true},{"starsAchieved":2}]})", true, 0,
       false, 2},
  };
  for (const auto& c : cases) {
    // Each round adds another level named Harbor, which would otherwise read the record left by
    // the round before.
    Engine::Prefs::DeleteAll();
    LevelConfig& level = AddLevel({"Harbor", 2});
    level.opponents[1].startAchieved = 3;
    if (*c.saved) Engine::Prefs::SetString("Harbor_level_data_2", c.saved);
    level.Load();
    EXPECT_EQ(level.opponents[0].isCompleted, c.first) << c.name;
    EXPECT_EQ(level.opponents[0].startAchieved, c.firstStars) << c.name;
    EXPECT_EQ(level.opponents[1].isCompleted, c.second) << c.name;
    EXPECT_EQ(level.opponents[1].startAchieved, c.secondStars) << c.name;
    EXPECT_EQ(level.opponents[1].index, 1) << c.name;
    EXPECT_FALSE(Engine::Prefs::HasKey("Harbor_level_data_2_damaged")) << c.name;
  }
}

TEST_F(LevelChainTest, ARecordThatDoesNotParseIsKeptAsADamagedCopyAndTheLevelStartsAsAuthored) {
  // Each text breaks the expected shape at a different place: the syntax, the top-level object,
  // the opponents list, an entry, or the type of a field. The fifth text begins with a valid won
  // fight, yet that fight is expected not won, so one bad entry rejects the whole record.
  const char* damaged[] = {
      "{not json",
      R"(["opponents"])",
      R"({"isCompleted":false})",
      R"({"opponents":{"isCompleted":true}})",
      R"({"opponents":[{"isCompleted":true},7]})",
      R"({"opponents":[{"isCompleted":"yes"}]})",
      R"({"opponents":[{"starsAchieved":1.5,"isCompleted":true}]})",
  };
  for (const char* text : damaged) {
    Engine::Prefs::DeleteAll();
    // The errors are counted for each text, so those of the round before have to go.
    logs_.Clear();
    LevelConfig& level = AddLevel({"Desert", 2});
    Engine::Prefs::SetString("Desert_level_data_2", text);
    level.Load();
    EXPECT_FALSE(level.opponents[0].isCompleted) << text;
    EXPECT_EQ(Engine::Prefs::GetString("Desert_level_data_2_damaged"), text);
    EXPECT_EQ(Engine::Prefs::GetString("Desert_level_data_2"), text) << "nothing is overwritten before a save";
    EXPECT_EQ(CountLogs(Engine::LogKind::Error), 1) << text;
    EXPECT_TRUE(Logged(Engine::LogKind::Error, "Desert_level_data_2")) << text;
  }
}

TEST_F(LevelChainTest, FightsAreFoundInOrderAndTheNextToPlayIsTheFirstNotWon) {
  LevelConfig& level = AddLevel({"Quarry", 3});
  LevelConfig& empty = AddLevel({"Empty", 0});
  // A level without fights has nothing left to win and counts as completed, so Advance would pass
  // over it.
  EXPECT_TRUE(empty.IsCompleted());
  EXPECT_EQ(empty.GetNextOpponent(), nullptr);

  auto& first = level.opponents[0];
  auto& second = level.opponents[1];
  auto& third = level.opponents[2];
  EXPECT_EQ(level.GetNextOpponent(), &first);
  first.Complete();
  EXPECT_EQ(level.GetNextOpponent(), &second);
  // Given an opponent, the method goes by position: it returns the fight after second although
  // second is not won yet. An opponent that is no entry of the level has the index -1.
  EXPECT_EQ(level.GetNextOpponent(second), &third);
  EXPECT_EQ(level.OpponentIndex(third), 2);
  EXPECT_EQ(level.OpponentIndex(LevelConfig::Opponent{}), -1);
  EXPECT_TRUE(level.IsItLastOpponent(third));
  EXPECT_FALSE(level.IsItLastOpponent(second));
  second.Complete();
  third.Complete();
  EXPECT_TRUE(level.IsCompleted());
  EXPECT_EQ(level.GetNextOpponent(), nullptr);
}

TEST_F(LevelChainTest, WithEveryLevelLoopableTheLastLoopsBackAndFromThenOnTheEarlierLevelsCycle) {
  auto levels = MakeChain({{"L1"}, {"L2"}, {"L3"}});
  const auto& chain = container.configs();
  ASSERT_EQ(chain.size(), 3u);
  EXPECT_EQ(levels[0]->nextConfig.Get(), levels[1]);
  EXPECT_EQ(levels[1]->nextConfig.Get(), levels[2]);
  EXPECT_EQ(levels[2]->nextConfig.Get(), levels[0]);

  LevelConfig* current = container.GetCurrentConfig();
  EXPECT_EQ(current, levels[0]);
  // L3 leads back to L1. It stays completed, so in later laps it is passed over after L2, and the
  // order settles into L1, L2, L1, L2.
  EXPECT_EQ(Play(current, 7), (std::vector<std::string>{"L1", "L2", "L3", "L1", "L2", "L1", "L2"}));
  EXPECT_TRUE(levels[2]->IsCompleted()) << "the last level is never restored by the loop";
}

TEST_F(LevelChainTest, TheNextLevelInTheChainWinsOverTheFirstLevelStillToPlay) {
  auto levels = MakeChain({{"L1"}, {"L2"}, {"L3"}});
  container.configs();
  // L2 was won already, so after L1 the chain's next level does not count: the first level still to
  // play is L3. After L2, the chain's L3 is taken.
  Win(*levels[1]);
  Win(*levels[0]);
  const auto next = container.NextAfterCompleted(*levels[0]);
  EXPECT_EQ(next.level, levels[2]);
  // The flag tells whether the next level came from the nextConfig link: false for the jump from
  // L1 over the won L2, true for the step from L2 to L3.
  EXPECT_FALSE(next.followedChain);
  EXPECT_EQ(Engine::Prefs::GetString("L1_level_data_2").rfind(R"({"isCompleted":true,)", 0), 0u) << "saved first";

  const auto chained = container.NextAfterCompleted(*levels[1]);
  EXPECT_EQ(chained.level, levels[2]);
  EXPECT_TRUE(chained.followedChain);
}

TEST_F(LevelChainTest, TheLoopTargetIsTheFirstLoopableLevelBeforeTheLast) {
  // The last level is not a candidate for its own loop, so with only C loopable, or with a single
  // level, the link stays null. In the first case A is ruled out and C leads back to B, index 1.
  const struct {
    const char* name;
    std::vector<LevelSpec> specs;
    int target;  // -1: none
  } cases[] = {
      {"first not loopable", {{"A", 1, false}, {"B", 1, true}, {"C", 1, true}}, 1},
      {"only the last loopable", {{"A", 1, false}, {"B", 1, false}, {"C", 1, true}}, -1},
      {"a single level", {{"A", 1, true}}, -1},
  };
  for (const auto& c : cases) {
    // Each case has a container of its own, so levels from earlier cases do not join the chain.
    auto& object = SceneObject::Create(c.name);
    auto& own = object.AddComponent<ConfigsContainer>();
    std::vector<LevelConfig*> levels;
    for (const auto& spec : c.specs) {
      auto& child = SceneObject::Create(spec.name);
      child.Transform().SetParent(&object.Transform());
      auto& level = child.AddComponent<LevelConfig>();
      level.canBeLooped = spec.loopable;
      level.opponents.resize(static_cast<std::size_t>(spec.fights));
      levels.push_back(&level);
    }
    own.configs();
    EXPECT_EQ(levels.back()->nextConfig.Get(), c.target < 0 ? nullptr : levels[static_cast<std::size_t>(c.target)])
        << c.name;
  }
}

TEST_F(LevelChainTest, AChainThatCannotLoopReplaysItsLastLevelAndSaysSoOnce) {
  auto levels = MakeChain({{"A", 1, false}, {"B", 1, true}});
  container.configs();
  EXPECT_EQ(levels[1]->nextConfig.Get(), nullptr);
  // B has no next level, so it is restored and played again. Play leaves B three times and finds
  // no way on each time, yet only one error is logged.
  EXPECT_EQ(Play(container.GetCurrentConfig(), 4), (std::vector<std::string>{"A", "B", "B", "B"}));
  EXPECT_TRUE(levels[0]->IsCompleted());
  EXPECT_EQ(CountLogs(Engine::LogKind::Error), 1);
}

TEST_F(LevelChainTest, TheChainLoadsSavedProgressAndLeavesInactiveLevelsOut) {
  Engine::Prefs::SetString("L1_level_data_2", R"({"isCompleted":true,"opponents":[{"starsAchieved":3,"isCompleted":true},)"
                                              R"({"starsAchieved":1,"isCompleted":true}]})");
  // This record covers one of L3's two fights, so the second stays open and L3 becomes the current
  // level after the fully won L1.
  Engine::Prefs::SetString("L3_level_data_2", R"({"isCompleted":false,"opponents":[{"starsAchieved":2,"isCompleted":true}]})");
  auto levels = MakeChain({{"L1"}, {"Hidden"}, {"L3"}});
  // Switched off before configs() collects the chain, so L1 is linked straight to L3.
  levels[1]->GameObject().SetActive(false);
  const auto& chain = container.configs();
  ASSERT_EQ(chain.size(), 2u);
  EXPECT_EQ(levels[0]->nextConfig.Get(), levels[2]);
  EXPECT_TRUE(levels[0]->IsCompleted());
  EXPECT_EQ(levels[0]->opponents[0].startAchieved, 3);
  EXPECT_TRUE(levels[2]->opponents[0].isCompleted);
  EXPECT_EQ(container.GetCurrentConfig(), levels[2]);
}

// The championship level beside a chain of two levels, the level flow played by the test stand-in.
class ChampionshipTest : public LevelChainTest {
 protected:
  ChampionshipTest() {
    levelStandIn.shop = &shop;
    for (const char* name : {"Digger", "Racer", "Hauler", "Buggy", "Tank"}) {
      auto car = std::make_shared<Game::Car::CarLoadSetting>();
      car->uniqueName = name;
      shop.carsLoadSettings.push_back(car);
    }
    for (const char* name : {"Stadium", "Arena"}) {
      auto map = std::make_shared<MapConfig>();
      map->mapName = name;
      maps.push_back(map);
    }
  }

  // Maps and fights are set while the object is off, because switching it on reads the saved map
  // index and copies saved progress into the fights that exist by then. A second call in the same
  // test plays the part of a restart.
  SpecialLevelConfig& MakeSpecial() {
    auto& object = SceneObject::Create("SpecialLevel");
    object.SetActive(false);
    auto& special = object.AddComponent<SpecialLevelConfig>();
    special.specialMaps = maps;
    special.opponents.resize(3);
    object.SetActive(true);
    return special;
  }

  // A fight with no car set is listed as "-", which lets a test tell whether a draw has taken
  // place.
  std::vector<std::string> Cars(const LevelConfig& level) const {
    std::vector<std::string> cars;
    for (const auto& opponent : level.opponents) cars.push_back(opponent.car ? opponent.car->uniqueName : "-");
    return cars;
  }

  GameTesting::DuelTestLevel& levelStandIn = SceneObject::Create("Level").AddComponent<GameTesting::DuelTestLevel>();
  Game::Shop::LevelShop& shop = SceneObject::Create("Shop").AddComponent<Game::Shop::LevelShop>();
  std::vector<std::shared_ptr<MapConfig>> maps;
};

TEST_F(ChampionshipTest, TheLevelRegistersItselfTakesItsSavedMapAndLoadsItsProgress) {
  Engine::Prefs::SetInt(std::string(SpecialLevelConfig::kSpecialMapKey), 1);
  Engine::Prefs::SetString("SpecialLevel_level_data_2", R"({"isCompleted":false,"opponents":[{"starsAchieved":0,"isCompleted":true}]})");
  SpecialLevelConfig& special = MakeSpecial();
  EXPECT_EQ(SpecialLevelConfig::Instance(), &special);
  EXPECT_EQ(special.MapConfig(), maps[1]);
  EXPECT_TRUE(special.opponents[0].isCompleted);
  EXPECT_EQ(special.Index(), -999);
}

TEST_F(ChampionshipTest, ASavedMapIndexOutOfRangeReadsAndIsSavedAsTheFirstMap) {
  // With two maps, 2 is the first index past the end. Set-up writes the corrected 0 back to the
  // preferences, and SetSpecialMapIndex applies the same check to a value passed in.
  for (int saved : {2, -1, 40}) {
    Engine::Prefs::SetInt(std::string(SpecialLevelConfig::kSpecialMapKey), saved);
    SpecialLevelConfig& special = MakeSpecial();
    EXPECT_EQ(special.specialMapIndex(), 0) << saved;
    EXPECT_EQ(special.MapConfig(), maps[0]) << saved;
    EXPECT_EQ(Engine::Prefs::GetInt(std::string(SpecialLevelConfig::kSpecialMapKey)), 0) << saved;
    special.SetSpecialMapIndex(saved);
    EXPECT_EQ(special.specialMapIndex(), 0) << saved;
  }
}

TEST_F(ChampionshipTest, StartingCountsItResetsTheFightsAndSplicesTheLevelInAfterTheCurrentOne) {
  auto levels = MakeChain({{"L1"}, {"L2"}});
  container.configs();
  SpecialLevelConfig& special = MakeSpecial();
  // The fights are won beforehand so that their reset by the start can be seen.
  Win(special);
  // The splice hangs on this level: L1 before L2 becomes L1, then the championship, then L2.
  levelStandIn.currentConfig = levels[0];

  special.StartChampionships();
  EXPECT_EQ(special.ChampionshipsCounter(), 1);
  EXPECT_EQ(Engine::Prefs::GetInt(std::string(SpecialLevelConfig::kChampionshipsCounterKey)), 1);
  EXPECT_TRUE(special.IsInChampionships());
  EXPECT_EQ(Engine::Prefs::GetInt(std::string(SpecialLevelConfig::kIsInChampionshipsKey)), 1);
  EXPECT_FALSE(special.IsCompleted());
  EXPECT_EQ(levels[0]->nextConfig.Get(), &special);
  EXPECT_EQ(special.nextConfig.Get(), levels[1]);

  // While it runs, a second start changes nothing.
  special.StartChampionships();
  // Splicing a second time would link the championship to itself, since L1 already leads to it. An
  // unchanged counter and unchanged links show that the running championship blocks the call.
  EXPECT_EQ(special.ChampionshipsCounter(), 1);
  EXPECT_EQ(levels[0]->nextConfig.Get(), &special);
  EXPECT_EQ(special.nextConfig.Get(), levels[1]);

  // The running level is finished first; then the championship is played, then the chain goes on.
  Win(*levels[0]);
  const auto next = container.NextAfterCompleted(*levels[0]);
  EXPECT_EQ(next.level, &special);
  EXPECT_TRUE(next.followedChain);
  Win(special);
  EXPECT_EQ(container.NextAfterCompleted(special).level, levels[1]);
}

TEST_F(ChampionshipTest, StartingWithNoCurrentLevelOrOnTheChampionshipItselfLeavesTheChainAlone) {
  SpecialLevelConfig& special = MakeSpecial();
  special.StartChampionships();
  EXPECT_TRUE(special.IsInChampionships());
  EXPECT_EQ(special.nextConfig.Get(), nullptr);

  // The first championship has to end before the second start can count; a start while one runs is
  // ignored.
  special.CompleteChampionships();
  auto levels = MakeChain({{"L1"}});
  special.nextConfig = levels[0];
  levelStandIn.currentConfig = &special;
  special.StartChampionships();
  EXPECT_EQ(special.nextConfig.Get(), levels[0]) << "never its own next level";
  EXPECT_EQ(special.ChampionshipsCounter(), 2);
}

TEST_F(ChampionshipTest, CompletingMovesToTheNextStadiumWrappingAfterTheLast) {
  SpecialLevelConfig& special = MakeSpecial();
  special.CompleteChampionships();
  EXPECT_EQ(special.specialMapIndex(), 0) << "nothing while no championship runs";

  // The index goes from 0 to 1, wraps from 1 to 0 as there are two maps, then reaches 1 again. It
  // is saved on each completion, while the counter goes up on each start.
  const int expected[] = {1, 0, 1};
  for (int index : expected) {
    special.StartChampionships();
    special.CompleteChampionships();
    EXPECT_FALSE(special.IsInChampionships());
    EXPECT_EQ(special.specialMapIndex(), index);
    EXPECT_EQ(special.MapConfig(), maps[static_cast<std::size_t>(index)]);
    EXPECT_EQ(Engine::Prefs::GetInt(std::string(SpecialLevelConfig::kSpecialMapKey)), index);
  }
  EXPECT_EQ(special.ChampionshipsCounter(), 3);
}

TEST_F(ChampionshipTest, TheOpponentsCarsAreDrawnFromTheCatalogueByTheCounterAlone) {
  SpecialLevelConfig& special = MakeSpecial();
  special.PrepareChampionships();
  EXPECT_EQ(Cars(special), (std::vector<std::string>{"-", "-", "-"})) << "nothing while no championship runs";

  special.StartChampionships();
  // The two draws run under different seeds, so equal cars cannot come from the shared generator.
  // The state compared below shows that the second draw does not advance it either.
  Engine::Random::InitState(1);
  special.ConfigWillBeLoaded();
  const auto cars = Cars(special);
  for (const auto& car : cars) EXPECT_NE(car, "-");
  Engine::Random::InitState(2);
  const auto before = Engine::Random::GetState();
  special.PrepareChampionships();
  EXPECT_EQ(Cars(special), cars) << "the bracket and the fights agree";
  EXPECT_EQ(Engine::Random::GetState(), before) << "the shared sequence is not used";

  // A restart during the championship reads the same counter and so draws the same cars.
  SpecialLevelConfig& again = MakeSpecial();
  // No start is needed on the new level: it takes the running flag and the counter from the
  // preferences.
  again.PrepareChampionships();
  EXPECT_EQ(Cars(again), cars);
}

TEST_F(ChampionshipTest, AnEmptyCatalogueLeavesTheSceneCarsAndSaysSoOnce) {
  SpecialLevelConfig& special = MakeSpecial();
  auto sceneCar = std::make_shared<Game::Car::CarLoadSetting>();
  sceneCar->uniqueName = "Bus";
  for (auto& opponent : special.opponents) opponent.car = sceneCar;
  // With no car to draw, both calls of PrepareChampionships below leave the cars already set in
  // place, and the error is logged the first time only.
  shop.carsLoadSettings.clear();
  special.StartChampionships();
  special.PrepareChampionships();
  special.PrepareChampionships();
  EXPECT_EQ(Cars(special), (std::vector<std::string>{"Bus", "Bus", "Bus"}));
  EXPECT_EQ(CountLogs(Engine::LogKind::Error), 1);
}

}  // namespace
