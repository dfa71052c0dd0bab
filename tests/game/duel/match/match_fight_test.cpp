#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/rigidbody.h"
#include "tests/game/duel/match/match_test_support.h"

namespace {

using Game::Car::RewardInfo;
using State = Game::Car::VersusManager::State;

class MatchFightTest : public GameTesting::MatchTest {};

TEST_F(MatchFightTest, AStrongerPlayerPullsTheOpponentOverTheLineOnRealPhysics) {
  BuildMatch();
  level->lastOpponentOfMap = true;
  SetPlayerEngine(10);
  std::vector<RewardInfo> completed;
  std::vector<bool> endings;
  Engine::Connection done = versus->Completed.Connect([&](const RewardInfo& reward) { completed.push_back(reward); });
  Engine::Connection ending = versus->EndingStarted.Connect([&](bool won) { endings.push_back(won); });

  const int levelBefore = player->unlockedLevel();
  versus->Play();
  EXPECT_EQ(versus->CurrentState(), State::Playing);
  EXPECT_TRUE(playerCar->engine);
  EXPECT_TRUE(opponentCar->engine);

  // The rope goes taut, then the stronger car drags the other towards its side (+z).
  const auto decided = RunUntilDecided(60.0);
  ASSERT_TRUE(decided.has_value()) << "no car reached the line";
  EXPECT_TRUE(versus->IsLineTensioned());
  EXPECT_TRUE(versus->IsPlayerWon());
  EXPECT_EQ(endings, std::vector<bool>{true});
  EXPECT_EQ(versus->Winner(), playerCar);
  EXPECT_EQ(versus->Loser(), opponentCar);
  EXPECT_FALSE(opponentCar->Enabled());

  ASSERT_TRUE(RunUntilComplete(60.0).has_value());
  ASSERT_EQ(completed.size(), 1u);
  EXPECT_TRUE(completed[0].isWon);
  EXPECT_EQ(player->unlockedLevel(), levelBefore + 1);
}

}  // namespace
