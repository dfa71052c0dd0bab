#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/animation_curve.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/storage/prefs.h"
#include "game/duel/car/car_load_setting.h"
#include "game/duel/car/car_wheel.h"
#include "game/duel/car/collision_detector.h"
#include "game/duel/car/upgrades_economy_config.h"
#include "game/duel/match/versus_maneger_config.h"
#include "game/duel/seams/ads_banner.h"
#include "game/foundation/analytics/event_sender.h"
#include "tests/game/duel/match/match_test_support.h"

namespace {

using Game::Car::CarFacade;
using Game::Car::RewardInfo;
using Game::Car::VersusAnalytics;
using Game::Car::VersusManager;
using Game::Car::VersusManegerConfig;
using State = VersusManager::State;

// Reads, right after the match within each physics step, the velocities it gave the cars (the
// physics step would change them again).
class VelocityProbe : public Engine::Behaviour {
 public:
  int ExecutionOrder() const override { return -50; }
  Engine::Ref<CarFacade> player;
  Engine::Ref<CarFacade> opponent;
  float playerZ = 0.0f;
  float opponentZ = 0.0f;
  float playerSpeed = 0.0f;

 protected:
  void FixedUpdate() override {
    playerZ = player->rb->Velocity().z;
    opponentZ = opponent->rb->Velocity().z;
    playerSpeed = player->speed;
  }
};

class CountingBanner : public Game::IAdsBanner {
 public:
  void ShowBanner() override { ++shown; }
  void HideBanner() override { ++hidden; }
  int shown = 0;
  int hidden = 0;
};

// The match's rules, with the cars' speeds held by the test where it says so (their drive
// switched off).
class MatchRulesTest : public GameTesting::MatchTest {
 protected:
  ~MatchRulesTest() override {
    Game::AdsBanner::Reset();
    Game::Analytics::EventSender::logEvents = false;
  }

  void Build(const std::string& remote = "{}") {
    BuildMatch(remote);
    probe = &Engine::SceneObject::Create("Probe").AddComponent<VelocityProbe>();
    probe->player = playerCar;
    probe->opponent = opponentCar;
  }

  // The drive stops: the speeds stay as set.
  void Hold(float playerSpeed, float opponentSpeed) {
    playerCar->SetEnabled(false);
    opponentCar->SetEnabled(false);
    playerCar->speed = playerSpeed;
    opponentCar->speed = opponentSpeed;
  }

  // The match's tuning with changes.
  void Tune(const std::function<void(VersusManegerConfig&)>& change) {
    auto tuning = std::make_shared<VersusManegerConfig>(versus->Config());
    change(*tuning);
    versus->config = tuning;
  }

  // The car dragged over the line.
  static void Reach(CarFacade& car) { car.ReachedLine(car); }

  // One whole fight that ends at once: the player's car (a loss) or the opponent's (a win) reaches
  // the line, then the result.
  void Fight(bool win) {
    versus->Play();
    Reach(win ? *opponentCar : *playerCar);
    versus->CompleteLevel();
    versus->Restore();
  }

  void HitObstacles(int count) {
    for (int i = 0; i < count; ++i) playerCar->collisionDetector->CollisionEnteredFirstTime(Engine::Collision{});
  }

  VelocityProbe* probe = nullptr;
};

TEST_F(MatchRulesTest, EachCarDrivesAwayOnItsOwnWhileTheRopeIsSlackAndBothMoveAtTheDifferenceOnceTaut) {
  struct Case {
    float player, opponent;
    bool taut;
    float playerZ, opponentZ;
  };
  // Positive pulls towards the player's side (+z). Slack: the player's car is never driven back, the
  // opponent's never forward, at most 5 either way; taut: the difference, at most 3 either way.
  const Case cases[] = {
      {2.0f, 1.0f, false, 2.0f, -1.0f},  {-1.0f, -2.0f, false, 0.0f, 0.0f}, {9.0f, 7.0f, false, 5.0f, -5.0f},
      {2.0f, 1.0f, true, 1.0f, 1.0f},    {1.0f, 2.5f, true, -1.5f, -1.5f},  {10.0f, 1.0f, true, 3.0f, 3.0f},
      {1.0f, 10.0f, true, -3.0f, -3.0f},
  };
  Build();
  for (const Case& c : cases) {
    // The start distance sets whether the hooks begin beyond the rope's length.
    Tune([&](VersusManegerConfig& tuning) { tuning.distanceFromFinishLine = c.taut ? 12.0f : 5.0f; });
    versus->Restore();
    versus->Play();
    Hold(c.player, c.opponent);
    Steps(1);
    EXPECT_EQ(versus->IsLineTensioned(), c.taut) << c.player << " " << c.opponent;
    EXPECT_FLOAT_EQ(probe->playerZ, c.playerZ) << c.player << " " << c.opponent;
    EXPECT_FLOAT_EQ(probe->opponentZ, c.opponentZ) << c.player << " " << c.opponent;
    EXPECT_FLOAT_EQ(versus->PlayerSpeedAdvantage(), c.player - c.opponent);
  }
}

TEST_F(MatchRulesTest, OnceTautTheRopeStaysTautWhenTheHooksComeCloserAgain) {
  Build();
  Tune([](VersusManegerConfig& tuning) { tuning.distanceFromFinishLine = 12.0f; });
  versus->Restore();
  versus->Play();
  Hold(1.0f, 2.0f);
  Steps(1);
  ASSERT_TRUE(versus->IsLineTensioned());
  // The cars close up: the rope does not go back to slack within the match.
  Tune([](VersusManegerConfig& tuning) { tuning.maxLineDistance = 1000.0f; });
  Steps(3);
  EXPECT_LT(versus->DistanceBetweenHooks(), versus->Config().maxLineDistance);
  EXPECT_FLOAT_EQ(probe->playerZ, -1.0f);
  EXPECT_FLOAT_EQ(probe->opponentZ, -1.0f);
  versus->Restore();
  EXPECT_FALSE(versus->IsLineTensioned());
}

// The match reads the speed the drive worked out in the same physics step.
TEST_F(MatchRulesTest, TheMatchTurnsThisStepsSpeedIntoVelocity) {
  Build();
  SetPlayerEngine(5);
  versus->Play();
  for (int step = 0; step < 20; ++step) {
    Steps(1);
    ASSERT_FALSE(versus->IsLineTensioned());
    EXPECT_FLOAT_EQ(probe->playerZ, std::clamp(probe->playerSpeed, 0.0f, 5.0f)) << "step " << step;
  }
  EXPECT_GT(probe->playerSpeed, 0.0f);
  EXPECT_LT(versus->ExecutionOrder(), 0);
  EXPECT_GT(versus->ExecutionOrder(), playerCar->ExecutionOrder());
}

TEST_F(MatchRulesTest, AStartScoreFavoursOneCarAndRaisesTheLimitsUntilTheRopeIsTaut) {
  struct Case {
    float score;
    float bonus;
    bool playerFavoured;
  };
  const Case cases[] = {{0.0f, 1.0f, true}, {-0.2f, 0.8f, true}, {0.5f, 0.5f, false}, {1.0f, 0.0f, false}};
  Build();
  for (const Case& c : cases) {
    versus->Restore();
    versus->StartGameplay(c.score);
    EXPECT_FLOAT_EQ(versus->StartIndicatorBonus(), c.bonus) << c.score;
    EXPECT_EQ(playerCar->car->isBurningGum, c.playerFavoured) << c.score;
    EXPECT_EQ(opponentCar->car->isBurningGum, !c.playerFavoured) << c.score;
    // Without the start window the fight begins at once.
    EXPECT_EQ(versus->CurrentState(), State::Playing);
    Hold(20.0f, 20.0f);
    Steps(1);
    // The start impulse moved the favoured car off its start before the match set its velocity.
    EXPECT_FLOAT_EQ(probe->playerZ, 5.0f * (1.0f + c.bonus)) << c.score;
    EXPECT_FLOAT_EQ(probe->opponentZ, -5.0f * (1.0f + c.bonus)) << c.score;
  }
}

TEST_F(MatchRulesTest, TheFirstTautStepLiftsTheCarsByTheStartScore) {
  struct Case {
    float score;
    bool playerLifted, opponentLifted;
  };
  // A perfect start leaves the whole upward impulse to the opponent, none to the player.
  const Case cases[] = {{0.0f, false, true}, {1.0f, true, false}};
  Build();
  for (const Case& c : cases) {
    Tune([](VersusManegerConfig& tuning) {
      tuning.distanceFromFinishLine = 13.0f;
      tuning.bonusForceImpuse = 0.0f;
    });
    versus->Restore();
    versus->StartGameplay(c.score);
    Hold(0.0f, 0.0f);
    Steps(1);
    ASSERT_TRUE(versus->IsLineTensioned());
    EXPECT_EQ(versus->StartIndicatorBonus(), 0.0f) << "used up by the first taut step";
    EXPECT_EQ(playerCar->rb->Velocity().y > 1.0f, c.playerLifted) << c.score;
    EXPECT_EQ(opponentCar->rb->Velocity().y > 1.0f, c.opponentLifted) << c.score;
  }
}

TEST_F(MatchRulesTest, TheOpponentsEngineFollowsTheLevelBossesTheChampionshipAndTheLossesInARow) {
  struct Case {
    int level;
    bool boss, special;
    int losses;
    int engine;
  };
  // With a flat factor of 0.5: the level halved, +2 for a boss from level 10, +1 on the
  // championship, minus half a level per loss in a row (at most 5), halves to the even neighbour.
  // In rising order of level: a win clears the streak of the case before.
  const Case cases[] = {
      {1, false, false, 0, 0}, {2, false, false, 6, 0},  {3, false, false, 0, 2},   {4, false, true, 0, 3},
      {5, false, false, 0, 2}, {9, true, false, 0, 4},   {10, true, false, 0, 7},   {12, false, false, 3, 4},
      {16, false, false, 5, 6}, {30, true, false, 12, 12},
  };
  Build();
  versus->difficulty = Engine::AnimationCurve::Constant(0.0f, 1000.0f, 0.5f);
  for (const Case& c : cases) {
    if (versus->LosesInRow() > 0) Fight(true);
    while (player->unlockedLevel() < c.level) player->LevelUp();
    for (int i = 0; i < c.losses; ++i) Fight(false);
    ASSERT_EQ(player->unlockedLevel(), c.level);
    ASSERT_EQ(versus->LosesInRow(), c.losses);
    level->bossFight = c.boss;
    level->specialLevel = c.special;
    versus->Play();
    EXPECT_EQ(opponentCar->upgrades.engine, c.engine)
        << "level " << c.level << " boss " << c.boss << " special " << c.special << " losses " << c.losses;
    versus->CompleteLevel();
    versus->Restore();
  }
}

struct RemoteCase {
  const char* remote;
  float multiplier;
};

class MatchRemoteTest : public MatchRulesTest, public testing::WithParamInterface<RemoteCase> {};

TEST_P(MatchRemoteTest, ARemoteDifficultyMultiplierIsTakenOnlyWhenItIsANumber) {
  Build(GetParam().remote);
  EXPECT_FLOAT_EQ(versus->difficultyMultiplier, GetParam().multiplier);
  versus->difficulty = Engine::AnimationCurve::Constant(0.0f, 1000.0f, 0.5f);
  for (int i = 0; i < 4; ++i) player->LevelUp();
  versus->Play();
  EXPECT_EQ(opponentCar->upgrades.engine, static_cast<int>(std::nearbyint(2.0f * GetParam().multiplier)))
      << versus->difficulty.Evaluate(4.0f) << " " << player->unlockedLevel() << " " << versus->difficultyMultiplier;
}

INSTANTIATE_TEST_SUITE_P(Values, MatchRemoteTest,
                         testing::Values(RemoteCase{"{}", 1.0f}, RemoteCase{R"({"difficultyMultiplier": "2.5"})", 2.5f},
                                         RemoteCase{R"({"difficultyMultiplier": ""})", 1.0f},
                                         RemoteCase{R"({"difficultyMultiplier": "hard"})", 1.0f}));

}  // namespace
