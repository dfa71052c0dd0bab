/*
 * Checks the duel's rules one by one by driving the match through its calls and events instead of
 * letting two cars fight it out. A test builds the match, may swap its tuning, restores it, starts
 * it, sets the cars' speeds by hand and runs a few fixed steps; a probe then shows the velocities
 * the match chose. Raising a car's line event decides the fight and completing the level hands out
 * the result, so wins, losses, rewards, saved counters and analytics need no real pull. Restoring
 * comes after a change of tuning or finish line, because it places the cars. The fixtures'
 * destructors put process-wide settings back for the next test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/app_paths.h"
#include "engine/input/screen.h"
#include "engine/math/animation_curve.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/storage/prefs.h"
#include "engine/ui/canvas.h"
#include "game/content/hud_content.h"
#include "game/duel/car/car_load_setting.h"
#include "game/duel/car/car_wheel.h"
#include "game/duel/car/collision_detector.h"
#include "game/duel/car/upgrades_economy_config.h"
#include "game/duel/hud/half_circle_start_indicator.h"
#include "game/duel/hud/start_mini_game_window.h"
#include "game/duel/match/versus_maneger_config.h"
#include "game/duel/seams/ads_banner.h"
#include "game/foundation/analytics/event_sender.h"
#include "platform/desktop/analytics_plugin.h"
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
  // Lower orders run earlier in a step. The match's order has to stay below this value, or the
  // probe would read the velocities left from the step before.
  int ExecutionOrder() const override { return -50; }
  // Both references are followed in the physics step without a check, so they must be set before
  // the first step runs; Build does so right after creating the probe.
  Engine::Ref<CarFacade> player;
  Engine::Ref<CarFacade> opponent;
  float playerZ = 0.0f;
  float opponentZ = 0.0f;
  // The drive's speed at the same moment, kept so that a test can compare it with the velocity
  // made from it.
  float playerSpeed = 0.0f;

 protected:
  void FixedUpdate() override {
    playerZ = player->rb->Velocity().z;
    opponentZ = opponent->rb->Velocity().z;
    playerSpeed = player->speed;
  }
};

// Counts the calls and shows nothing, so a test can tell one hide from two.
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
  // The registered banner and the event switch are static and outlive the fixture; left alone they
  // would carry over into whichever test runs next.
  ~MatchRulesTest() override {
    Game::AdsBanner::Reset();
    Game::Analytics::EventSender::logEvents = false;
  }

  // The remote text is passed on as JSON, and "{}" sets no remote value. An empty model name
  // builds the match without the player's model.
  void Build(const std::string& remote = "{}", const std::string& playerModel = "Digger") {
    BuildMatch(remote, playerModel);
    // Made after the match because it needs the cars that BuildMatch creates.
    probe = &Engine::SceneObject::Create("Probe").AddComponent<VelocityProbe>();
    probe->player = playerCar;
    probe->opponent = opponentCar;
  }

  // The drive stops: the speeds stay as set.
  void Hold(float playerSpeed, float opponentSpeed) {
    // An enabled drive works out its speed anew in the physics step, so it is switched off before
    // the speeds are written. The tests call this after the fight has started.
    playerCar->SetEnabled(false);
    opponentCar->SetEnabled(false);
    playerCar->speed = playerSpeed;
    opponentCar->speed = opponentSpeed;
  }

  // The match's tuning with changes.
  void Tune(const std::function<void(VersusManegerConfig&)>& change) {
    // Works on a copy, so the config object in use until now stays unchanged. Changes add up: a
    // second call copies the already changed tuning, and a distance set earlier stays in force.
    auto tuning = std::make_shared<VersusManegerConfig>(versus->Config());
    change(*tuning);
    versus->config = tuning;
  }

  // The car dragged over the line.
  static void Reach(CarFacade& car) { car.ReachedLine(car); }

  // One whole fight that ends at once: the player's car (a loss) or the opponent's (a win) reaches
  // the line, then the result.
  void Fight(bool win) {
    // No physics step runs in here, so the outcome rests on the events alone. The dragged car is
    // the loser, hence the opponent's car reaches the line for a win. Restoring last leaves the
    // match ready for the next Play.
    versus->Play();
    Reach(win ? *opponentCar : *playerCar);
    versus->CompleteLevel();
    versus->Restore();
  }

  void HitObstacles(int count) {
    // Raises the event for a first contact directly, so each call counts as a new obstacle, worth
    // 15 in cash while the fight runs. The collision itself is left empty.
    for (int i = 0; i < count; ++i) playerCar->collisionDetector->CollisionEnteredFirstTime(Engine::Collision{});
  }

  // Belongs to its scene object, not to the fixture; null until Build has run.
  VelocityProbe* probe = nullptr;
};

TEST_F(MatchRulesTest, EachCarDrivesAwayOnItsOwnWhileTheRopeIsSlackAndBothMoveAtTheDifferenceOnceTaut) {
  struct Case {
    // Worked examples: slack with 9 and 7, each car is cut to its own limit, giving 5 and -5.
    // Slack with -1 and -2, neither may go backwards, so both stand at 0. Taut with 1 and 2.5,
    // both move at 1 - 2.5 = -1.5. Taut with 10 and 1, the difference of 9 is cut to 3.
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
    // Places the cars by the distance just tuned, so it has to follow the change: 12 on either
    // side of the line puts them 24 apart, 5 only 10 apart.
    versus->Restore();
    versus->Play();
    Hold(c.player, c.opponent);
    Steps(1);
    EXPECT_EQ(versus->IsLineTensioned(), c.taut) << c.player << " " << c.opponent;
    EXPECT_FLOAT_EQ(probe->playerZ, c.playerZ) << c.player << " " << c.opponent;
    EXPECT_FLOAT_EQ(probe->opponentZ, c.opponentZ) << c.player << " " << c.opponent;
    // The advantage is the plain difference without the limit on velocity: 10 against 1 reports 9
    // although the cars move at 3.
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
  // The raised rope length makes the hooks count as close again without moving the cars, so only
  // the remembered tautness can keep the rope taut in these steps.
  Steps(3);
  EXPECT_LT(versus->DistanceBetweenHooks(), versus->Config().maxLineDistance);
  // Taut, both cars move at 1 - 2 = -1. Had the rope gone slack again, the player's car would
  // drive at 1 and the opponent's at -2.
  EXPECT_FLOAT_EQ(probe->playerZ, -1.0f);
  EXPECT_FLOAT_EQ(probe->opponentZ, -1.0f);
  // Only a restore between fights lets the rope go slack again.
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
    // The clamp checked next holds for a slack rope only; once taut, the velocity would follow the
    // difference of both speeds.
    ASSERT_FALSE(versus->IsLineTensioned());
    EXPECT_FLOAT_EQ(probe->playerZ, std::clamp(probe->playerSpeed, 0.0f, 5.0f)) << "step " << step;
  }
  // Rules out a pass by standing still, where speed and velocity would agree at zero in every
  // step.
  EXPECT_GT(probe->playerSpeed, 0.0f);
  EXPECT_LT(versus->ExecutionOrder(), 0);
  // The drive must come before the match in a step. The other way round, the match would turn the
  // previous step's speed into velocity and lag one step behind.
  EXPECT_GT(versus->ExecutionOrder(), playerCar->ExecutionOrder());
}

TEST_F(MatchRulesTest, AStartScoreFavoursOneCarAndRaisesTheLimitsUntilTheRopeIsTaut) {
  struct Case {
    float score;
    float bonus;
    bool playerFavoured;
  };
  // The bonus is one minus the score's distance from zero: -0.2 gives 0.8, the same as 0.2 would.
  // The player is favoured at 0.8, but at 0.5 the advantage is already the opponent's.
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
    // Twenty lies above the highest raised limit, 5 x (1 + 1) = 10, so the velocity read back is
    // the limit itself and not the car's speed.
    Hold(20.0f, 20.0f);
    Steps(1);
    // The start impulse moved the favoured car off its start before the match set its velocity.
    EXPECT_FLOAT_EQ(probe->playerZ, 5.0f * (1.0f + c.bonus)) << c.score;
    // The opponent's limit rises by the same factor, whichever car is favoured: a score of 0.5
    // allows 7.5 either way.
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
    // Starting 13 from the line makes the rope taut in the very first step, and without the start
    // impulse an upward velocity can come only from the lift under test.
    Tune([](VersusManegerConfig& tuning) {
      tuning.distanceFromFinishLine = 13.0f;
      tuning.bonusForceImpuse = 0.0f;
    });
    versus->Restore();
    versus->StartGameplay(c.score);
    Hold(0.0f, 0.0f);
    Steps(1);
    ASSERT_TRUE(versus->IsLineTensioned());
    // A spent bonus also ends the raised speed limits, which last only until the rope is taut. For
    // a score of 1 it was zero from the start.
    EXPECT_EQ(versus->StartIndicatorBonus(), 0.0f) << "used up by the first taut step";
    EXPECT_EQ(playerCar->rb->Velocity().y > 1.0f, c.playerLifted) << c.score;
    EXPECT_EQ(opponentCar->rb->Velocity().y > 1.0f, c.opponentLifted) << c.score;
  }
}

// Worked examples: level 3 gives 1.5, rounded to 2, while level 5 gives 2.5, rounded to 2 as well.
// Level 9 gets nothing for its boss: 4.5 becomes 4. Level 16 after five losses gives 8 - 2.5 =
// 5.5, so 6. The cap of 5 is on the levels taken off, not on the losses: at level 30 with a boss,
// twelve losses would take 6 but take 5, giving 15 + 2 - 5 = 12. The result does not go below 0.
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
      {1, false, false, 0, 0},  {2, false, false, 6, 0},   {3, false, false, 0, 2}, {4, false, true, 0, 3},
      {5, false, false, 0, 2},  {9, true, false, 0, 4},    {10, true, false, 0, 7}, {12, false, false, 3, 4},
      {16, false, false, 5, 6}, {30, true, false, 12, 12},
  };
  Build();
  versus->difficulty = Engine::AnimationCurve::Constant(0.0f, 1000.0f, 0.5f);
  for (const Case& c : cases) {
    // The win that clears the streak also unlocks a level, so it comes before the level is raised.
    // A case after a streak needs a level at least one higher: after the six losses at level 2 the
    // win leads to 3, just what the next case asks for.
    if (versus->LosesInRow() > 0) Fight(true);
    while (player->unlockedLevel() < c.level) player->LevelUp();
    // Losses leave the level where it is, so they can be fought after it has been reached.
    for (int i = 0; i < c.losses; ++i) Fight(false);
    ASSERT_EQ(player->unlockedLevel(), c.level);
    ASSERT_EQ(versus->LosesInRow(), c.losses);
    // Both flags have to be set before Play, which works out the opponent's engine.
    level->bossFight = c.boss;
    level->specialLevel = c.special;
    versus->Play();
    EXPECT_EQ(opponentCar->upgrades.engine, c.engine)
        << "level " << c.level << " boss " << c.boss << " special " << c.special << " losses " << c.losses;
    versus->CompleteLevel();
    versus->Restore();
  }
}

TEST_F(MatchRulesTest, TheRewardPaysTheLevelsIncomeASixthOfItOnALossTheObstaclesAndHalfTheBonus) {
  struct Case {
    bool won;
    int level, bonusLevel, obstacles;
    // In order: won, match cash, obstacles, bonus, match reward, total. First case: the income of
    // 100 pays a sixth on a loss, 16 with the fraction dropped; two obstacles pay 30; bonus level
    // 1 has 200 on its ladder, half of it 100. Then 16 + 30 = 46, and 46 + 100 = 146.
    RewardInfo reward;
  };
  // The code's default ladders: 100 x (level + 1).
  const Case cases[] = {
      {false, 0, 1, 2, {false, 16, 30, 100, 46, 146, ""}},
      {true, 0, 0, 0, {true, 100, 0, 50, 100, 150, ""}},
      {false, 5, 0, 0, {false, 100, 0, 50, 100, 150, ""}},
      {true, 5, 2, 3, {true, 600, 45, 150, 645, 795, ""}},
  };
  Build();
  // Replaces the built economy with the code's defaults, so the expected sums do not depend on any
  // loaded config.
  player->upgradesEconomyConfig = std::make_shared<const Game::Car::UpgradesEconomyConfig>();
  std::vector<RewardInfo> rewards;
  Engine::Connection completed =
      versus->Completed.Connect([&](const RewardInfo& reward) { rewards.push_back(reward); });
  for (const Case& c : cases) {
    while (player->unlockedLevel() < c.level) player->LevelUp();
    playerCar->upgrades.bonus = c.bonusLevel;
    const int completedBefore = level->completedOpponents;
    rewards.clear();
    versus->Play();
    HitObstacles(c.obstacles);
    EXPECT_EQ(versus->ObstaclesBonusCash(), 15 * c.obstacles);
    Reach(c.won ? *opponentCar : *playerCar);
    versus->CompleteLevel();
    // The repeated call must change nothing: a second result would pay the reward twice and, on a
    // win, unlock two levels.
    versus->CompleteLevel();
    ASSERT_EQ(rewards.size(), 1u) << "completed once";
    const RewardInfo& got = rewards[0];
    EXPECT_EQ(got.isWon, c.reward.isWon);
    // The income is that of the level just fought, taken before the level-up: a win at level 0
    // pays 100, not the 200 of level 1.
    EXPECT_EQ(got.matchCash, c.reward.matchCash) << c.level;
    EXPECT_EQ(got.obstaclesCash, c.reward.obstaclesCash);
    EXPECT_EQ(got.bonusReward, c.reward.bonusReward);
    EXPECT_EQ(got.matchReward, c.reward.matchReward);
    EXPECT_EQ(got.totalReward, c.reward.totalReward);
    EXPECT_EQ(player->unlockedLevel(), c.won ? c.level + 1 : c.level) << "a level more only on a win";
    EXPECT_EQ(level->completedOpponents, completedBefore + (c.won ? 1 : 0));
    EXPECT_EQ(versus->CurrentState(), State::Complete);
    EXPECT_FALSE(versus->Enabled());
    // Hits after the end pay nothing more.
    HitObstacles(1);
    EXPECT_EQ(versus->ObstaclesBonusCash(), 15 * c.obstacles);
    versus->Restore();
    EXPECT_EQ(versus->ObstaclesBonusCash(), 0);
  }
}

TEST_F(MatchRulesTest, AWonBossFightUnlocksTheBossCarOnlyWhenThePlayerHasNoneOfThatName) {
  struct Case {
    bool boss, won, owned;
    const char* unlocked;
  };
  const Case cases[] = {
      {true, true, false, "Tank"}, {true, true, true, ""}, {false, true, false, ""}, {true, false, false, ""}};
  Build();
  std::vector<RewardInfo> rewards;
  Engine::Connection completed =
      versus->Completed.Connect([&](const RewardInfo& reward) { rewards.push_back(reward); });
  // The car at stake in all the fights below; its name is what the reward hands over and what the
  // player's own cars are compared with.
  level->opponentCar = Entry("Tank", "Tank", 9, 4);
  for (const Case& c : cases) {
    if (c.owned) player->AddCar("Tank");
    level->bossFight = c.boss;
    rewards.clear();
    Fight(c.won);
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].newUnlockedCar, c.unlocked) << c.boss << c.won << c.owned;
  }
}

TEST_F(MatchRulesTest, LossesInARowAndAllLossesAreCountedAndAWinClearsOnlyTheStreak) {
  Build();
  const std::string key(VersusManager::kLostCounterKey);
  // A count from earlier sessions: the losses must add to the saved number, 7 + 2 = 9, and not
  // start again from zero.
  Engine::Prefs::SetInt(key, 7);
  Fight(false);
  Fight(false);
  EXPECT_EQ(versus->LosesInRow(), 2);
  EXPECT_EQ(Engine::Prefs::GetInt(key), 9) << "saved at once";
  EXPECT_EQ(versus->LostCounter(), 9);
  Fight(true);
  EXPECT_EQ(versus->LosesInRow(), 0);
  EXPECT_EQ(Engine::Prefs::GetInt(key), 9);
  Fight(false);
  EXPECT_EQ(versus->LosesInRow(), 1);
  EXPECT_EQ(Engine::Prefs::GetInt(key), 10);
}

TEST_F(MatchRulesTest, TheLineDecidesOnceByWhoWasDraggedAndTheEndingFollowsTheFight) {
  struct Case {
    bool playerDragged, lastOfMap, special;
    State state;
  };
  const Case cases[] = {
      {true, false, false, State::OpponentWinning},
      {false, false, false, State::ReachingNextOpponentSolo},
      {false, true, false, State::Bonus},
      {false, false, true, State::Bonus},
  };
  Build();
  level->nextFinishPosition = {0.0f, 0.0f, 60.0f};
  std::vector<bool> endings;
  Engine::Connection ending = versus->EndingStarted.Connect([&](bool won) { endings.push_back(won); });
  for (const Case& c : cases) {
    level->lastOpponentOfMap = c.lastOfMap;
    level->specialLevel = c.special;
    versus->Restore();
    endings.clear();
    versus->Play();
    // Lets the drives build up some speed, so that the halving of the loser's speed below has
    // something to halve.
    Steps(20);
    // Read before the line is reached, because that event itself halves the speed.
    const float loserSpeed = (c.playerDragged ? playerCar : opponentCar)->speed;
    CarFacade& dragged = c.playerDragged ? *playerCar : *opponentCar;
    CarFacade& winner = c.playerDragged ? *opponentCar : *playerCar;
    Reach(dragged);
    EXPECT_EQ(versus->CurrentState(), c.state);
    EXPECT_EQ(endings, std::vector<bool>{!c.playerDragged});
    EXPECT_EQ(versus->IsPlayerWon(), !c.playerDragged);
    EXPECT_EQ(versus->Winner(), &winner);
    EXPECT_EQ(versus->Loser(), &dragged);
    EXPECT_FALSE(dragged.Enabled()) << "the loser's drive freezes";
    EXPECT_FLOAT_EQ(dragged.speed, loserSpeed / 2.0f);
    EXPECT_TRUE(winner.isWon);
    EXPECT_TRUE(winner.engine);
    for (const auto& wheel : winner.car->steeringWheels) EXPECT_EQ(wheel->targetWheelAngle, 0.0f);
    EXPECT_TRUE(versus->IsCarReachedLine());
    if (c.state == State::ReachingNextOpponentSolo) {
      // The next starts lie 5 on either side of the next finish line: 60 + 5 for the player, 60 -
      // 5 for the opponent.
      EXPECT_EQ(versus->PlayerNextPosition(), glm::vec3(0.0f, 0.0f, 65.0f));
      EXPECT_EQ(versus->OpponentNextPosition(), glm::vec3(0.0f, 0.0f, 55.0f));
    }

    // Either car over the line again decides nothing more.
    Reach(winner);
    // Comes after the winner's event on purpose: on the solo drive the player's car has already
    // parked by then, and the loser's event must not undo that.
    Reach(dragged);
    EXPECT_EQ(endings.size(), 1u);
    if (c.state == State::ReachingNextOpponentSolo) {
      // Except on the solo drive, where the player's car has reached the next start: it parks.
      EXPECT_EQ(versus->CurrentState(), State::PlayerWinning);
      // As kinematic bodies the parked cars are no longer moved by forces or collisions.
      EXPECT_TRUE(playerCar->rb->IsKinematic());
      EXPECT_TRUE(opponentCar->rb->IsKinematic());
    } else {
      EXPECT_EQ(versus->CurrentState(), c.state);
    }
  }
}

TEST_F(MatchRulesTest, TwoPressesCloserThanAFifthOfASecondAfterALossEndTheMatch) {
  struct Case {
    int framesApart;
    bool ends;
  };
  // Frames of 20 ms: 140 ms and 180 ms apart end it; 200 ms and 260 ms do not.
  const Case cases[] = {{7, true}, {9, true}, {10, false}, {13, false}};
  Build();
  auto press = [&] {
    Frame([] { Engine::Input::PressMouse(0); });
    Frame([] { Engine::Input::ReleaseMouse(0); });
  };
  for (const Case& c : cases) {
    versus->Restore();
    versus->Play();
    // Before a loss presses do nothing.
    press();
    press();
    EXPECT_EQ(versus->CurrentState(), State::Playing);
    Reach(*playerCar);
    // Comes only two frames, 40 ms, after the last press made during the fight. That earlier press
    // must not count as the first of a pair, or this one would end the match even in the cases
    // that expect it to go on.
    press();
    // A press takes two frames, down and up, so the idle steps are two fewer than the distance
    // wanted. For 10: 2 + 8 = 10 frames from one down to the next, 200 ms, which is just too late.
    for (int i = 0; i < c.framesApart - 2; ++i) Steps(1);
    press();
    EXPECT_EQ(versus->CurrentState() == State::Complete, c.ends) << c.framesApart;
  }
}

TEST_F(MatchRulesTest, RestoreStopsTheRunningWeaveAndEveryTimedStepAndPutsTheCarsAtTheirStart) {
  Build();
  level->finishPosition = {0.0f, 0.0f, 40.0f};
  int restored = 0;
  Engine::Connection onRestored = versus->Restored.Connect([&] { ++restored; });
  // A fight under way, with the playing state still waiting after the start impulse.
  versus->Play();
  Steps(10);
  versus->Restore();
  EXPECT_EQ(restored, 1);
  EXPECT_EQ(versus->CurrentState(), State::BeforePlay);
  EXPECT_TRUE(versus->Enabled());
  EXPECT_FALSE(versus->IsLineTensioned());
  EXPECT_FALSE(versus->IsPlayerWon());
  // Set back to zero, not measured: the cars stand 10 apart at this point.
  EXPECT_EQ(versus->DistanceBetweenHooks(), 0.0f);
  EXPECT_EQ(playerCar->Transform().Position(), glm::vec3(0.0f, 0.0f, 45.0f));
  EXPECT_EQ(opponentCar->Transform().Position(), glm::vec3(0.0f, 0.0f, 35.0f));
  EXPECT_LT(Engine::Quaternion::Angle(playerCar->Transform().Rotation(), Engine::Quaternion::Identity()), 0.01f);
  EXPECT_LT(
      Engine::Quaternion::Angle(opponentCar->Transform().Rotation(), Engine::Quaternion::Euler(0.0f, 180.0f, 0.0f)),
      0.01f);

  // No weave side ends later and steers the wheels of the next fight, nothing starts playing.
  for (const auto& car : {playerCar, opponentCar}) {
    // A weave turns the wheels by at least 10 degrees, so from zero any leftover steering would
    // show.
    for (const auto& wheel : car->car->steeringWheels) wheel->targetWheelAngle = 0.0f;
  }
  // Four seconds, longer than the longest weave side of 2.5 s and the wait after the start
  // impulse, so a step still pending would have fired by now.
  Steps(200);
  EXPECT_EQ(versus->CurrentState(), State::BeforePlay);
  for (const auto& car : {playerCar, opponentCar}) {
    for (const auto& wheel : car->car->steeringWheels) EXPECT_EQ(wheel->targetWheelAngle, 0.0f);
  }

  // The next fight's start at a finish line moved on.
  level->finishPosition = {0.0f, 0.0f, 100.0f};
  // Moves the cars alone, without a full restore, as needed when the line moves between fights.
  versus->RestoreCarsDefaultPositions();
  EXPECT_EQ(playerCar->Transform().Position(), glm::vec3(0.0f, 0.0f, 105.0f));
  EXPECT_EQ(opponentCar->Transform().Position(), glm::vec3(0.0f, 0.0f, 95.0f));
  // The physics body is checked besides the transform: it holds a position of its own, and the
  // simulation works from that one.
  EXPECT_EQ(playerCar->rb->Position(), glm::vec3(0.0f, 0.0f, 105.0f));
}

TEST_F(MatchRulesTest, TheWeaveSteersTheCarsOppositeWaysWithinTheTunedAngles) {
  Build();
  versus->Play();
  // Neither car pulls: the fight goes on.
  Hold(0.0f, 0.0f);
  // The angle stays constant within a side, so a changed value marks the start of the next side.
  for (int side = 0; side < 6; ++side) {
    const float first = playerCar->car->steeringWheels.front()->targetWheelAngle;
    const float second = opponentCar->car->steeringWheels.front()->targetWheelAngle;
    EXPECT_GE(std::abs(first), 10.0f);
    EXPECT_LE(std::abs(first), 20.0f);
    EXPECT_EQ(second, -first);
    // The longest side is 2.5 s.
    float next = first;
    // 130 steps of 0.02 s make 2.6 s, just over the longest side; without a change by then the
    // loop gives up and the check after it fails.
    for (int i = 0; i < 130 && next == first; ++i) {
      Steps(1);
      next = playerCar->car->steeringWheels.front()->targetWheelAngle;
    }
    EXPECT_NE(next, first);
    EXPECT_EQ(next > 0.0f, first < 0.0f) << "sides alternate";
  }
}

TEST_F(MatchRulesTest, TheBannerShowsWhileAFightRunsAndHidesWhenItEndsOrIsAbandoned) {
  Build();
  auto banner = std::make_shared<CountingBanner>();
  Game::AdsBanner::Register(banner);
  versus->Play();
  EXPECT_EQ(banner->shown, 1);
  EXPECT_EQ(banner->hidden, 0);
  Reach(*opponentCar);
  versus->CompleteLevel();
  // Deciding the fight and completing it hide the banner once between them, not once each.
  EXPECT_EQ(banner->hidden, 1);
  versus->Restore();
  versus->Play();
  versus->RecordAbandonedFight();
  EXPECT_EQ(banner->shown, 2);
  EXPECT_EQ(banner->hidden, 2);
}

// The rotation simulation pushes the faster car's rival sideways at a point behind the car itself,
// so its effect does not depend on where along the road the fight is.
TEST_F(MatchRulesTest, TheRotationForcePushesBehindTheCarWhereverTheFightIs) {
  Build();
  Tune([](VersusManegerConfig& tuning) { tuning.useRotSimForce = true; });
  std::vector<float> yawRates;
  // One fight at the origin and one far along the road. A push applied at a fixed world point
  // would have a far longer lever in the second and turn the car much faster.
  for (const float finish : {0.0f, 150.0f}) {
    level->finishPosition = {0.0f, 0.0f, finish};
    versus->Restore();
    versus->Play();
    Hold(3.0f, 1.0f);
    // The player's car turned a little: the push straightens it.
    playerCar->Transform().SetRotation(Engine::Quaternion::Euler(0.0f, 10.0f, 0.0f));
    // The body has to be turned along with the transform, since the push acts on the body.
    playerCar->rb->SetRotation(Engine::Quaternion::Euler(0.0f, 10.0f, 0.0f));
    Steps(1);
    yawRates.push_back(playerCar->rb->AngularVelocity().y);
  }
  ASSERT_EQ(yawRates.size(), 2u);
  EXPECT_GT(std::abs(yawRates[0]), 0.01f) << "the push turns the car";
  // A tenth of the first rate is allowed as tolerance, so the check asks for the same effect and
  // not for identical numbers.
  EXPECT_NEAR(yawRates[1], yawRates[0], 0.1f * std::abs(yawRates[0]));
}

// A fight is ready only with the player's model in place: until then the match moves nothing.
TEST_F(MatchRulesTest, WithoutThePlayersModelTheMatchSetsNoVelocity) {
  Build("{}", "");
  versus->Play();
  opponentCar->SetEnabled(false);
  // With a running match and a slack rope this speed would give the opponent a velocity of -2, the
  // value ruled out below.
  opponentCar->speed = 2.0f;
  Steps(1);
  EXPECT_EQ(probe->opponentZ, opponentCar->rb->Velocity().z);
  EXPECT_NE(probe->opponentZ, -2.0f);
  EXPECT_EQ(versus->DistanceBetweenHooks(), 0.0f);
}

// The events the analytics plug-in received, with their properties as text.
struct Sent {
  std::string name;
  std::map<std::string, std::string> properties;
  friend bool operator==(const Sent&, const Sent&) = default;
  // Lets a failed comparison print the events readably instead of as raw bytes.
  friend std::ostream& operator<<(std::ostream& out, const Sent& sent) {
    out << sent.name;
    for (const auto& [key, value] : sent.properties) out << " " << key << "=" << value;
    return out;
  }
};

// Returns all events recorded so far, not just the new ones, so a caller has to remember how many
// it has already seen.
std::vector<Sent> SentEvents() {
  // Pushes out events that are still queued; without it the latest ones could be absent from the
  // records.
  Platform::AnalyticsPlugin::Flush();
  std::vector<Sent> sent;
  for (const auto& record : Platform::AnalyticsPlugin::Records()) {
    if (record.call != "logEvent") continue;
    Sent event{std::get<std::string>(record.arguments.at(0)), {}};
    for (const auto& [name, value] : record.parameters) {
      // The properties are expected as text: a value of another type makes std::get throw and the
      // test fail.
      event.properties[name] = std::get<std::string>(value);
    }
    sent.push_back(std::move(event));
  }
  return sent;
}

TEST_F(MatchRulesTest, TheAnalyticsCountTriesAndCarryTheLevelJustPlayed) {
  Build();
  const std::string id = "0 (map: Quarry, opponent: Digger)";
  level->currentId = id;
  // The counter is static and saved, so it is set to zero to make the first attempt below number
  // 1.
  VersusAnalytics::SetTriesCounter(0);
  // Skips whatever was sent before the first fight.
  std::size_t mark = SentEvents().size();
  // Hands out the events since the last call and moves the mark on, so a second call in a row
  // would return none. It is called once per fight.
  auto since = [&] {
    auto all = SentEvents();
    std::vector<Sent> tail(all.begin() + static_cast<std::ptrdiff_t>(mark), all.end());
    mark = all.size();
    return tail;
  };

  versus->Play();
  Reach(*playerCar);
  versus->CompleteLevel();
  // The order counts as well: the plain start, the start named after the level, then the failure,
  // which carries no attempt number. The loss keeps the tries, so the next fight is attempt 2.
  EXPECT_EQ(since(), (std::vector<Sent>{{"level_start", {{"level_id", id}, {"attempt", "1"}}},
                                        {"level_0_start", {}},
                                        {"level_failed", {{"level_id", id}}}}));
  versus->Restore();

  versus->Play();
  // Set after Play and before the end, so that the number is there when the completion event is
  // built; the win then clears it.
  versus->Analytics().continueAdsWatched = 3;
  Reach(*opponentCar);
  versus->CompleteLevel();
  const std::map<std::string, std::string> completed = {
      {"attempt", "2"}, {"level_id", id}, {"ads_watched_to_continue", "3"}};
  // Sent before the level-up: the level just played.
  EXPECT_EQ(since(), (std::vector<Sent>{{"level_start", {{"level_id", id}, {"attempt", "2"}}},
                                        {"level_0_start", {}},
                                        {"level_completed", completed},
                                        {"level_0_completed", completed}}));
  EXPECT_EQ(player->unlockedLevel(), 1);
  EXPECT_EQ(VersusAnalytics::TriesCounter(), 0);
  EXPECT_EQ(Engine::Prefs::GetInt(VersusAnalytics::kTriesCounterKey), 0) << "saved";
  EXPECT_EQ(versus->Analytics().continueAdsWatched, 0);
  versus->Restore();

  // A fight left before its end reports a failure.
  versus->Play();
  versus->RecordAbandonedFight();
  // The win before it cleared the tries, so the attempt is 1 again, and the event name now carries
  // level 1.
  EXPECT_EQ(since(), (std::vector<Sent>{{"level_start", {{"level_id", id}, {"attempt", "1"}}},
                                        {"level_1_start", {}},
                                        {"level_failed", {{"level_id", id}}}}));
  versus->Restore();

  // From level 100 on, only the plain events.
  while (player->unlockedLevel() < 100) player->LevelUp();
  versus->Play();
  Reach(*opponentCar);
  versus->CompleteLevel();
  // The attempt is 2 because the abandoned fight counted as a try and raising the level by hand
  // does not clear the tries. The ads count is back at 0 since the earlier win.
  const std::map<std::string, std::string> hundredth = {
      {"attempt", "2"}, {"level_id", id}, {"ads_watched_to_continue", "0"}};
  EXPECT_EQ(since(),
            (std::vector<Sent>{{"level_start", {{"level_id", id}, {"attempt", "2"}}}, {"level_completed", hundredth}}));
}

struct RemoteCase {
  const char* remote;
  float multiplier;
};

class MatchRemoteTest : public MatchRulesTest, public testing::WithParamInterface<RemoteCase> {};

// The multiplier is read while the match is built, so it can be checked before any fight. Text
// that is no number, such as "hard", leaves it at 1.
TEST_P(MatchRemoteTest, ARemoteDifficultyMultiplierIsTakenOnlyWhenItIsANumber) {
  Build(GetParam().remote);
  EXPECT_FLOAT_EQ(versus->difficultyMultiplier, GetParam().multiplier);
  versus->difficulty = Engine::AnimationCurve::Constant(0.0f, 1000.0f, 0.5f);
  for (int i = 0; i < 4; ++i) player->LevelUp();
  versus->Play();
  // Level 4 at a factor of 0.5 gives 2, times the multiplier: 2 x 2.5 = 5, and 2 x 1 = 2 for the
  // cases that fall back.
  EXPECT_EQ(opponentCar->upgrades.engine, static_cast<int>(std::nearbyint(2.0f * GetParam().multiplier)))
      << versus->difficulty.Evaluate(4.0f) << " " << player->unlockedLevel() << " " << versus->difficultyMultiplier;
}

INSTANTIATE_TEST_SUITE_P(Values, MatchRemoteTest,
                         testing::Values(RemoteCase{"{}", 1.0f}, RemoteCase{R"({"difficultyMultiplier": "2.5"})", 2.5f},
                                         RemoteCase{R"({"difficultyMultiplier": ""})", 1.0f},
                                         RemoteCase{R"({"difficultyMultiplier": "hard"})", 1.0f}));

}  // namespace

namespace {

using Mode = Game::UI::StartMiniGameWindow::MiniGameMode;

struct StartCase {
  const char* remote;
  Mode mode;
};

// The start as the start mini-game window's remote mode decides it, with the shipped display.
class MatchStartTest : public MatchRulesTest, public testing::WithParamInterface<StartCase> {
 protected:
  // The shipped data path can be read only while no resources directory is set, so the override is
  // lifted, the path noted and the test's own directory set. Only the Hud folder is copied there.
  // All this happens before the match and the HUD are built.
  MatchStartTest() {
    Engine::AppPaths::SetResourcesDirectory(std::nullopt);
    const auto shipped = Engine::AppPaths::DataPath();
    Engine::AppPaths::SetResourcesDirectory(root_ / "resources");
    std::filesystem::copy(shipped / "Hud", root_ / "resources" / "Hud", std::filesystem::copy_options::recursive);
    Engine::Screen::SetSize(1080, 1920);
  }
  // The screen size is shared by the whole process and has to go back to its default.
  ~MatchStartTest() override { Engine::Screen::SetSize(Engine::Screen::kDefaultWidth, Engine::Screen::kDefaultHeight); }

  // The remote text has to be in place before the window reads its mode, so the match is built
  // first and the HUD after it. Checking the mode here makes a misread value fail before the
  // mode's own expectations run.
  void BuildWithHud() {
    Build(GetParam().remote);
    auto& canvas = Engine::SceneObject::Create("CanvasRoot");
    canvas.AddComponent<Engine::Canvas>();
    Game::Content::AddHud(canvas);
    Steps(1);
    window = Game::UI::StartMiniGameWindow::Instance();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->Mode(), GetParam().mode);
    indicator = window->StartIndicator();
    ASSERT_NE(indicator, nullptr);
  }

  Game::UI::StartMiniGameWindow* window = nullptr;
  Game::Gameplay::HalfCircleStartIndicator* indicator = nullptr;
};

TEST_P(MatchStartTest, PlayStartsTheFightAsTheStartWindowsModeSays) {
  BuildWithHud();
  // A known score, set before Play. Only the main-window mode uses it, for a bonus of 1 - 0.25 =
  // 0.75; with the mode off the bonus stays 0 in spite of it.
  Game::Gameplay::HalfCircleStartIndicator::SetLastScore(0.25f);
  std::vector<float> scores;
  Engine::Connection stopped = indicator->Stopped.Connect([&](float score) { scores.push_back(score); });
  versus->Play();
  // Outside the in-gameplay mode the indicator must not listen, or a tap during the fight would
  // stop the needle.
  EXPECT_FALSE(indicator->ListenInput && GetParam().mode != Mode::InGameplayBegining);
  switch (GetParam().mode) {
    case Mode::Off:
      EXPECT_EQ(versus->CurrentState(), State::Playing);
      EXPECT_EQ(versus->StartIndicatorBonus(), 0.0f);
      break;
    case Mode::InMainWindow:
      // The score taken on the main screen; the fight begins after the start impulse's delay.
      EXPECT_FLOAT_EQ(versus->StartIndicatorBonus(), 0.75f);
      EXPECT_EQ(versus->CurrentState(), State::BeforePlay);
      // 30 steps, 0.6 s, outlast the delay after the start impulse.
      Steps(30);
      EXPECT_EQ(versus->CurrentState(), State::Playing);
      break;
    case Mode::InGameplayBegining: {
      EXPECT_EQ(versus->CurrentState(), State::StartMiniGame);
      EXPECT_TRUE(indicator->ListenInput);
      // Both cars spin their wheels in place and drift by a few degrees while the needle swings.
      for (auto* car : {playerCar, opponentCar}) {
        EXPECT_TRUE(car->car->isBurningGum);
        EXPECT_TRUE(car->car->OmmitIsGroundedWhenIsBurningGum);
        EXPECT_TRUE(car->car->Enabled());
      }
      // 1.2 s without input: the mini-game must not end by itself.
      for (int i = 0; i < 60; ++i) {
        Steps(1);
        for (auto* car : {playerCar, opponentCar}) {
          const float yaw =
              Engine::Quaternion::Angle(car->car->Transform().LocalRotation(), Engine::Quaternion::Identity());
          ASSERT_LE(yaw, 2.0f + 1e-3f);
        }
      }
      EXPECT_EQ(versus->CurrentState(), State::StartMiniGame) << "the needle waits for the player";
      Frame([] { Engine::Input::PressMouse(0); });
      Frame([] { Engine::Input::ReleaseMouse(0); });
      ASSERT_EQ(scores.size(), 1u);
      // Where the needle stops depends on the frames run before the press, so the expected bonus
      // comes from the reported score and not from a fixed number.
      EXPECT_FLOAT_EQ(versus->StartIndicatorBonus(), 1.0f - std::abs(scores[0]));
      Steps(30);
      EXPECT_EQ(versus->CurrentState(), State::Playing);
      // The needle's next stop starts nothing more.
      indicator->Show();
      // Raises the stop event a second time; a match still acting on it would start over and leave
      // the playing state.
      indicator->Stop();
      EXPECT_EQ(versus->CurrentState(), State::Playing);
      break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, MatchStartTest,
                         testing::Values(StartCase{"{}", Mode::Off},
                                         StartCase{R"({"start_indicator_mode": "2"})", Mode::InMainWindow},
                                         StartCase{R"({"start_indicator_mode": "1"})", Mode::InGameplayBegining}));

}  // namespace
