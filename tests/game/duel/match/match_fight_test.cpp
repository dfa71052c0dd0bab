#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/math/animation_curve.h"
#include "engine/math/quaternion.h"
#include "engine/physics/rigidbody.h"
#include "game/duel/match/versus_maneger_config.h"
#include "game/duel/opponent/boost_ai.h"
#include "game/duel/opponent/car_ai.h"
#include "tests/game/duel/match/match_test_support.h"

namespace {

using Game::Car::RewardInfo;
using Game::Car::VersusManegerConfig;
using State = Game::Car::VersusManager::State;

// Whole fights on real physics at a fixed step of 0.02 s, the cars driven by their own drive.
class MatchFightTest : public GameTesting::MatchTest {
 protected:
  void Listen() {
    completedConnection = versus->Completed.Connect([this](const RewardInfo& reward) { completed.push_back(reward); });
    endingConnection = versus->EndingStarted.Connect([this](bool won) { endings.push_back(won); });
  }

  // A light board across the road on the obstacles' layer: the weave takes a car metres sideways.
  static void Obstacle(glm::vec3 position) {
    auto& object = Engine::SceneObject::Create("Obstacle");
    object.SetLayer(8);
    object.Transform().SetPosition(position);
    object.AddComponent<Engine::BoxCollider>().SetSize({30.0f, 3.0f, 0.5f});
    object.AddComponent<Engine::Rigidbody>().SetMass(20.0f);
  }

  // The opponent's engine from the difficulty: a flat factor at the player's level.
  void OpponentStrength(float factor) {
    versus->difficulty = Engine::AnimationCurve::Constant(0.0f, 1000.0f, factor);
    if (player->unlockedLevel() == 0) player->LevelUp();
  }

  std::vector<RewardInfo> completed;
  std::vector<bool> endings;
  Engine::Connection completedConnection;
  Engine::Connection endingConnection;
};

TEST_F(MatchFightTest, AStrongerPlayerWinsOnTheLastOpponentCoastsToAStopAndIsPaidForTheObstaclesHit) {
  BuildMatch();
  Listen();
  level->lastOpponentOfMap = true;
  SetPlayerEngine(10);
  Obstacle({0.0f, 1.5f, 14.0f});
  const int levelBefore = player->unlockedLevel();

  versus->Play();
  EXPECT_EQ(versus->CurrentState(), State::Playing);
  EXPECT_TRUE(playerCar->engine);
  EXPECT_TRUE(opponentCar->engine);
  ASSERT_TRUE(RunUntilDecided(60.0).has_value()) << "no car reached the line";
  EXPECT_TRUE(versus->IsLineTensioned());
  EXPECT_TRUE(versus->IsPlayerWon());
  EXPECT_EQ(endings, std::vector<bool>{true});
  EXPECT_EQ(versus->CurrentState(), State::Bonus);
  EXPECT_FALSE(opponentCar->Enabled());
  EXPECT_GT(opponentCar->Transform().Position().z, -4.0f) << "dragged towards the player's side";

  // Nobody boosts: the winner coasts, the drag grows, and a second at rest ends it.
  ASSERT_TRUE(RunUntilComplete(60.0).has_value());
  EXPECT_LE(glm::length(playerCar->rb->Velocity()), 0.2f + 1e-3f);
  ASSERT_EQ(completed.size(), 1u);
  EXPECT_TRUE(completed[0].isWon);
  EXPECT_EQ(completed[0].obstaclesCash, 15) << "pushed along, the board pays once";
  EXPECT_EQ(completed[0].totalReward, completed[0].matchCash + 15 + completed[0].bonusReward);
  EXPECT_EQ(player->unlockedLevel(), levelBefore + 1);
}

TEST_F(MatchFightTest, AStrongerOpponentDragsThePlayerOverAndDrivesOffUntilItStops) {
  BuildMatch();
  Listen();
  OpponentStrength(10.0f);
  const int levelBefore = player->unlockedLevel();
  versus->Play();
  EXPECT_EQ(opponentCar->upgrades.engine, 10);
  ASSERT_TRUE(RunUntilDecided(60.0).has_value());
  EXPECT_FALSE(versus->IsPlayerWon());
  EXPECT_EQ(versus->CurrentState(), State::OpponentWinning);
  EXPECT_LT(playerCar->Transform().Position().z, 4.0f) << "dragged towards the opponent's side";
  EXPECT_EQ(versus->LosesInRow(), 1);
  ASSERT_TRUE(RunUntilComplete(60.0).has_value());
  ASSERT_EQ(completed.size(), 1u);
  EXPECT_FALSE(completed[0].isWon);
  EXPECT_EQ(player->unlockedLevel(), levelBefore);
}

TEST_F(MatchFightTest, AWinBeforeTheLastOpponentDrivesOnToTheNextLineParksAndSetsBothCarsForTheNextFight) {
  BuildMatch();
  Listen();
  level->nextFinishPosition = {0.0f, 0.0f, 40.0f};
  SetPlayerEngine(10);
  // The level moves the finish line on once the ending has started.
  Engine::Connection moveLine = versus->EndingStarted.Connect(
      [&](bool) { Engine::SceneObject::Find("FinishLine")->Transform().SetPosition(level->nextFinishPosition); });
  versus->Play();
  ASSERT_TRUE(RunUntilDecided(60.0).has_value());
  EXPECT_EQ(versus->CurrentState(), State::ReachingNextOpponentSolo);
  EXPECT_EQ(versus->PlayerNextPosition(), glm::vec3(0.0f, 0.0f, 45.0f));

  // Solo to the moved line, then parking at the next start.
  bool parked = false;
  for (int i = 0; i < 3000 && versus->CurrentState() != State::Complete; ++i) {
    Steps(1);
    parked = parked || versus->CurrentState() == State::PlayerWinning;
  }
  EXPECT_TRUE(parked);
  ASSERT_EQ(versus->CurrentState(), State::Complete);
  ASSERT_EQ(completed.size(), 1u);
  EXPECT_TRUE(completed[0].isWon);
  // Once the wreck has shrunk away, both cars stand at the next fight's start.
  Steps(30);
  EXPECT_EQ(playerCar->Transform().Position(), glm::vec3(0.0f, 0.0f, 45.0f));
  EXPECT_EQ(opponentCar->Transform().Position(), glm::vec3(0.0f, 0.0f, 35.0f));
  EXPECT_LT(
      Engine::Quaternion::Angle(opponentCar->Transform().Rotation(), Engine::Quaternion::Euler(0.0f, 180.0f, 0.0f)),
      0.01f);
}

TEST_F(MatchFightTest, ABoostingWinnerOnTheBonusRoadIsFarAwayOnceAndEndsAtTheRoadsEnd) {
  BuildMatch();
  Listen();
  level->lastOpponentOfMap = true;
  level->endingDistance = glm::vec3(0.0f, 50.0f, 60.0f);
  SetPlayerEngine(10);
  auto tuning = std::make_shared<VersusManegerConfig>(versus->Config());
  tuning->farAwayTriggerDistanceZ = 35.0f;
  versus->config = tuning;
  int farAway = 0;
  Engine::Connection far = versus->PlayerFarAway.Connect([&] { ++farAway; });
  versus->Play();
  ASSERT_TRUE(RunUntilDecided(60.0).has_value());
  ASSERT_EQ(versus->CurrentState(), State::Bonus);
  // The player holds the boost all the way.
  ASSERT_TRUE(RunUntilComplete(60.0, [&] {
                playerCar->isBoost = true;
                playerCar->boost = 100.0f;
              }).has_value());
  EXPECT_EQ(farAway, 1);
  EXPECT_TRUE(logs_.Contains(Engine::LogKind::Info, "Far Away"));
  EXPECT_GT(std::abs(playerCar->Transform().Position().z), 60.0f);
  EXPECT_EQ(completed.size(), 1u);
}

// The shipped difficulty keeps the opponent's engine within reach of what a player buys: a player
// one engine level ahead, both shifting at the window's centre, needs a pull of 10 to 30 seconds.
TEST_F(MatchFightTest, AtTheShippedDifficultyAFightAgainstAnOpponentOneLevelBehindLastsTenToThirtySeconds) {
  BuildMatch();
  for (const int fightLevel : {1, 10, 40}) {
    while (player->unlockedLevel() < fightLevel) player->LevelUp();
    versus->Restore();
    versus->Play();
    // The test shifts both cars itself: the drivers' drawn shift points and the opponent's boost,
    // which switches itself on as the match plays, stay out.
    for (auto* car : {playerCar, opponentCar}) {
      for (auto* ai : car->GameObject().GetComponents<Game::Player::CarAi>()) ai->SetEnabled(false);
      for (auto* ai : car->GameObject().GetComponents<Game::Player::BoostAi>()) ai->SetEnabled(false);
    }
    SetPlayerEngine(opponentCar->upgrades.engine + 1);
    int steps = 0;
    for (; steps < 3000 && !versus->IsCarReachedLine(); ++steps) {
      for (auto* car : {playerCar, opponentCar}) {
        if (car->engineRPM >= car->Config().bestRpmToChangeGear) car->GearUp();
      }
      Steps(1);
    }
    const double seconds = steps * kStep;
    EXPECT_TRUE(versus->IsPlayerWon()) << "level " << fightLevel;
    EXPECT_GE(seconds, 10.0) << "level " << fightLevel;
    EXPECT_LE(seconds, 30.0) << "level " << fightLevel;
    versus->CompleteLevel();
  }
}

// The trace of one fight: both cars' poses and speeds and the match's state at every step.
struct TracePoint {
  glm::vec3 player, opponent;
  float playerSpeed, opponentSpeed;
  State state;
  friend bool operator==(const TracePoint&, const TracePoint&) = default;
};

class TracedFight : public GameTesting::MatchTest {
 public:
  void TestBody() override {}

  std::vector<TracePoint> Run(std::int32_t seed) {
    BuildMatch();
    SetPlayerEngine(4);
    player->LevelUp();
    versus->difficulty = Engine::AnimationCurve::Constant(0.0f, 1000.0f, 3.0f);
    Engine::Random::InitState(seed);
    versus->Play();
    std::vector<TracePoint> trace;
    for (int i = 0; i < 1500 && versus->CurrentState() != State::Complete; ++i) {
      Steps(1);
      trace.push_back({playerCar->Transform().Position(), opponentCar->Transform().Position(), playerCar->speed,
                       opponentCar->speed, versus->CurrentState()});
    }
    return trace;
  }
};

TEST(MatchReplayTest, AFightSteppedAtAFixedStepReplaysExactlyFromTheSameSeed) {
  auto run = [](std::int32_t seed) {
    TracedFight fight;
    return fight.Run(seed);
  };
  const auto first = run(7);
  const auto second = run(7);
  ASSERT_FALSE(first.empty());
  EXPECT_TRUE(first == second) << "the same seed gave another fight";
  EXPECT_NE(first.back().state, State::Playing) << "the fight was decided";
  EXPECT_FALSE(first == run(8)) << "the weave's draws show in the trace";
}

}  // namespace
