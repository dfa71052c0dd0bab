#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/physics/rigidbody.h"
#include "engine/storage/prefs.h"
#include "game/duel/car/car_load_setting.h"
#include "game/duel/car/car_object.h"
#include "game/duel/car/car_pieces.h"
#include "game/duel/car/car_single_piece.h"
#include "game/duel/level/level_config.h"
#include "game/duel/match/versus_maneger_config.h"
#include "game/duel/opponent/name_generator.h"
#include "game/duel/rope/bone_rope.h"
#include "tests/game/duel/level/level_test_support.h"
#include "tests/game/duel/screens_stand_in.h"

namespace GameTesting {
namespace {

using Next = ScreensStandIn::Next;

// Everything a run decides, in the order it happened.
struct RunTrace {
  // One line per fight: level, opponent, winner, the steps of its ending, its reward.
  std::vector<std::string> fights;
  std::vector<std::string> analytics;
  std::vector<std::string> saved;
  std::string nextLevel;
};

void PrintTo(const RunTrace& trace, std::ostream* os) {
  for (const auto& fight : trace.fights) *os << fight << "\n";
  *os << "next level: " << trace.nextLevel << ", " << trace.analytics.size() << " analytics events\n";
}

// The shipped level played from its first fight into the next level through the game's own
// objects, the screens played by the stand-in. Every fight must end at the line, its loser trapped
// (by the trap's volume or the time-out) and broken with the rope on the wreck, and after a won
// fight the next opponent must drive in to its start.
class LevelRunTest : public LevelTest {
 protected:
  static constexpr int kSeed = 20261228;
  static constexpr double kFightSeconds = 90.0;

  RunTrace PlayFirstLevel(int playerEngine, int maxFights) {
    Engine::Random::InitState(kSeed);
    const auto analyticsBefore = Platform::AnalyticsPlugin::Records().size();
    const long start = stepsTaken;
    BuildLevel();
    RunTrace trace;
    EXPECT_TRUE(UntilReady());
    ScreensStandIn screens(*facade);
    const std::string firstLevel = facade->currentConfig()->GameObject().Name();
    for (int fight = 0; fight < maxFights && !HasFailure(); ++fight) {
      std::ostringstream line;
      line << facade->currentConfig()->GameObject().Name() << " #" << facade->CurrentOpponentIndex() << " vs "
           << facade->CurrentOpponentCar()->uniqueName;
      SetPlayerEngine(playerEngine);
      screens.Play();
      if (!StepUntil([&] { return versus->IsCarReachedLine(); }, kFightSeconds)) {
        ADD_FAILURE() << "no car reached the line: " << line.str();
        break;
      }
      line << (versus->IsPlayerWon() ? " won" : " lost") << " ending@" << stepsTaken - start;
      // The winner drives on to the next line, except after a loss and after the map's last fight.
      const bool movesOn = versus->IsPlayerWon() && !facade->IsLastOpponentOfMapNow();
      EXPECT_EQ(facade->finishLine->Transform().Position(),
                movesOn ? facade->NextFinishPosition() : facade->CurrentFinishPosition());
      Game::Car::CarFacade* loser = versus->Loser();
      Game::Car::CarObject* broken = loser->car.Get();
      EXPECT_TRUE(StepUntil([&] { return !broken->Body()->ActiveSelf(); },
                            Game::Car::CarFacade::kGotTrappedDelay + 1.0))
          << "the loser is trapped by the trap or its time-out: " << line.str();
      line << " trapped@" << stepsTaken - start;
      EXPECT_TRUE(broken->carPieces->GameObject().ActiveSelf()) << "the loser breaks";
      auto* rope = facade->rope.Get();
      EXPECT_EQ((versus->IsPlayerWon() ? rope->lineEnd : rope->lineStart).Get(), versus->CarPiece()->hook.Get());
      if (!StepUntil([&] { return screens.Reward().has_value(); }, kFightSeconds)) {
        ADD_FAILURE() << "the match never completed: " << line.str();
        break;
      }
      const auto reward = *screens.Reward();
      line << " completed@" << stepsTaken - start << " cash " << reward.matchCash << "+" << reward.obstaclesCash << "+"
           << reward.bonusReward << "=" << reward.totalReward << (reward.newUnlockedCar.empty() ? "" : " car ")
           << reward.newUnlockedCar;
      trace.fights.push_back(line.str());

      const Next next = screens.Continue();
      if (next == Next::Banner) ExpectNextOpponentDrivesIn(screens);
      EXPECT_TRUE(UntilReady(20.0)) << "the next fight comes ready";
      if (facade->currentConfig()->GameObject().Name() != firstLevel) break;
    }
    trace.nextLevel = facade->currentConfig()->GameObject().Name() + " #" + std::to_string(facade->CurrentOpponentIndex()) +
                      " room " + std::to_string(Game::Player::NameGenerator::Instance()->RoomCounter());
    const auto records = Platform::AnalyticsPlugin::Records();
    for (auto i = analyticsBefore; i < records.size(); ++i) trace.analytics.push_back(records[i].ToJson().dump());
    for (const char* key : {"new_player_data", "Quarry_level_data_2", "Harbor_level_data_2", "sciDataName",
                            "NGroomCounter", "NGSeed", "VersusManager_lostCounter"}) {
      trace.saved.push_back(std::string(key) + "=" + Engine::Prefs::GetString(key) + "/" +
                            std::to_string(Engine::Prefs::GetInt(key, -1)));
    }
    return trace;
  }

  // The banner is up: the next opponent's car comes from behind its start and stops there.
  void ExpectNextOpponentDrivesIn(ScreensStandIn& screens) {
    const auto* coming = facade->currentConfig()->GetNextOpponent();
    ASSERT_NE(coming, nullptr);
    const std::string name = coming->car->uniqueName;
    ASSERT_TRUE(StepUntil([&] { return opponentCar->car && opponentCar->car->LoadSetting()->uniqueName == name; }, 2.0));
    const glm::vec3 arrival =
        facade->NextFinishPosition() - glm::vec3(0.0f, 0.0f, versus->config->distanceFromFinishLine);
    EXPECT_GT(glm::distance(opponentCar->Transform().Position(), arrival), 10.0f) << "it starts behind";
    Steps(static_cast<int>(facade->changeCarDuration / kStep) + 5);
    EXPECT_LT(glm::distance(opponentCar->Transform().Position(), arrival), 1e-3f) << name << " drove in";
    screens.FinishBanner();
  }
};

// Run by the CTest case LevelRun.TheSameSeedAndInputReplayTheSameTrace in two processes (two runs
// of the game), each writing its whole trace to the file ROPE_DUEL_LEVEL_TRACE names; the case
// compares them. Without that file the test is left to that case.
TEST_F(LevelRunTest, AStrongPlayerWinsEveryFightOfTheFirstLevelIntoTheNext) {
  const char* file = std::getenv("ROPE_DUEL_LEVEL_TRACE");
  if (file == nullptr) GTEST_SKIP() << "played by LevelRun.TheSameSeedAndInputReplayTheSameTrace";
  StartFramework();
  const RunTrace run = PlayFirstLevel(15, 5);
  ASSERT_FALSE(HasFailure());
  ASSERT_EQ(run.fights.size(), 4u) << ::testing::PrintToString(run);
  for (const auto& fight : run.fights) EXPECT_NE(fight.find(" won "), std::string::npos) << fight;
  EXPECT_NE(run.fights.back().find("Bulldozer"), std::string::npos) << "the boss fights last";
  EXPECT_EQ(run.nextLevel, "Harbor #0 room 2") << "a new level, a new room";
  EXPECT_FALSE(run.analytics.empty());
  std::ofstream out(file, std::ios::trunc);
  for (const auto& fight : run.fights) out << fight << "\n";
  out << run.nextLevel << "\n";
  for (const auto& event : run.analytics) out << event << "\n";
  for (const auto& value : run.saved) out << value << "\n";
}

TEST_F(LevelRunTest, AWeakPlayerLosesAndRetriesTheFirstFight) {
  StartFramework();
  const RunTrace run = PlayFirstLevel(0, 2);
  ASSERT_EQ(run.fights.size(), 2u) << ::testing::PrintToString(run);
  for (const auto& fight : run.fights) {
    EXPECT_EQ(fight.rfind("Quarry #0 vs Racer lost", 0), 0u) << fight;
  }
  EXPECT_EQ(run.nextLevel, "Quarry #0 room 1");
}

}  // namespace
}  // namespace GameTesting
