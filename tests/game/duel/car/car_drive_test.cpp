#include "game/duel/car/car_facade.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/animation_curve.h"
#include "engine/math/quaternion.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/rigidbody.h"
#include "game/duel/car/car_booster.h"
#include "game/duel/car/gear_change_info.h"
#include "tests/game/duel/car/car_test_support.h"

namespace {

using Game::Car::CarConfig;
using Game::Car::CarFacade;
using Game::Car::CarObject;
using Game::Car::GearChangeInfo;
using Info = GearChangeInfo::Info;

// One car with a model whose catalogue levels are 0 (so only the test's upgrades count), on a road,
// ready to drive once played.
class CarDriveTest : public GameTesting::CarTest {
 protected:
  void SetUp() override {
    StartScene(remote);
    Ground();
    car = &AddCar();
    car->UseCarStatistics = false;
    model = ChangeCar(*car, Entry("Plain", "Digger", 0, 0));
    ASSERT_NE(model, nullptr);
  }

  // The shipped tuning with a flat acceleration curve, so that every step adds the same RPM.
  void UseFlatCurve(float value) {
    auto tuning = std::make_shared<CarConfig>(car->Config());
    tuning->rpmAcceleration = Engine::AnimationCurve::Constant(0.0f, 1.0f, value);
    car->config = tuning;
  }

  // Played and engine on, as the match's playing state leaves it.
  void Drive() {
    car->Play();
    car->engine = true;
  }

  std::string remote = "{}";
  CarFacade* car = nullptr;
  CarObject* model = nullptr;
};

TEST_F(CarDriveTest, AShiftLosesRpmByHowFarItIsFromTheCentreOfTheWindow) {
  struct Case {
    int rpm;
    Info result;
    int rpmAfter;
    int gearAfter;
  };
  // The shipped tuning keeps the code defaults: window 7750..8250, correct drops 3000..4500, late
  // drops 7000..9000 over the rest of the range, an early shift halves the RPM in the same gear.
  const Case cases[] = {
      {8000, Info::Correct, 5000, 2},  {8100, Info::Correct, 4500, 2}, {8250, Info::Correct, 3750, 2},
      {7750, Info::Correct, 3250, 2},  {8251, Info::TooLate, 1249, 2}, {8625, Info::TooLate, 625, 2},
      {9000, Info::TooLate, 0, 2},     {7749, Info::TooEarly, 3874, 1}, {0, Info::TooEarly, 0, 1},
  };
  std::vector<Info> raised;
  Engine::Connection changed = car->GearChanged.Connect([&](GearChangeInfo change) { raised.push_back(change.info); });
  for (const auto& c : cases) {
    car->Restore();
    car->engineRPM = c.rpm;
    raised.clear();
    EXPECT_EQ(car->GearUp(), c.result) << c.rpm;
    EXPECT_EQ(car->engineRPM, c.rpmAfter) << c.rpm;
    EXPECT_EQ(car->gear, c.gearAfter) << c.rpm;
    EXPECT_EQ(raised, std::vector<Info>{c.result}) << c.rpm;
  }
  // There is no top gear.
  car->gear = 40;
  car->engineRPM = 8000;
  EXPECT_EQ(car->GearUp(), Info::Correct);
  EXPECT_EQ(car->gear, 41);
}

TEST_F(CarDriveTest, RpmGrowsByTheCurveTermOverTheGearEachStepAndIsSetBackAtTheCeiling) {
  // 0.5 x 300 + 30 = 180 a step in gear 1.
  UseFlatCurve(0.5f);
  Drive();
  struct Case {
    int gear;
    int growth;
  };
  for (const Case c : {Case{1, 180}, Case{2, 90}, Case{3, 60}, Case{7, 25}}) {
    car->gear = c.gear;
    car->engineRPM = 1000;
    Steps(1);
    EXPECT_EQ(car->engineRPM, 1000 + c.growth) << "gear " << c.gear;
  }
  car->gear = 1;
  car->engineRPM = 8900;
  Steps(1);
  EXPECT_EQ(car->engineRPM, 9080) << "one step's growth past the ceiling";
  Steps(1);
  EXPECT_EQ(car->engineRPM, 9000);
  Steps(1);
  EXPECT_EQ(car->engineRPM, 9000);
}

// The speed moves towards RpmBonus + baseSpeed x RPM fraction x gear by the step length, one more
// step length per 25 engine levels, ten times that while boosting.
TEST_F(CarDriveTest, SpeedFollowsItsTargetAtARateSetByBoostAndEngineUpgrades) {
  UseFlatCurve(0.5f);
  car->isBoostAffecting = true;  // the ramp's bonus goes with the ramp at every restore
  struct Case {
    int engine;
    bool boost;
    float speed;  // after the first step from rest: the RPM is 180, the target 30 x 180 / 9000 + engine
  };
  const Case cases[] = {
      {0, false, 0.6f * 0.02f},         {0, true, 0.6f * 0.2f},          {3, false, 3.6f * 0.02f},
      {25, false, 25.6f * 0.04f},       {25, true, 25.6f * 0.4f},        {60, false, 60.6f * 0.06f},
      {60, true, 60.6f * 0.6f},
  };
  for (const auto& c : cases) {
    car->Restore();
    car->upgrades.engine = c.engine;
    Drive();
    car->isBoost = c.boost;
    Steps(1);
    EXPECT_EQ(car->engineRPM, 180);
    EXPECT_NEAR(car->speed, c.speed, 1e-5f) << "engine " << c.engine << (c.boost ? " boosting" : "");
  }

  // Left alone in one gear the speed settles on baseSpeed x RPM fraction.
  car->Restore();
  car->upgrades.engine = 0;
  UseFlatCurve(-0.1f);  // 0 a step: the RPM holds where it is put
  Drive();
  car->engineRPM = 4500;
  Steps(400);
  EXPECT_EQ(car->engineRPM, 4500);
  EXPECT_NEAR(car->speed, 15.0f, 0.01f);
}

TEST_F(CarDriveTest, TheShippedCurveTakesAboutFourSecondsToTheFirstShiftPoint) {
  Drive();
  EXPECT_EQ(car->Config().rpmAcceleration.Evaluate(0.0f), 0.08f);
  Steps(1);
  EXPECT_EQ(car->engineRPM, 54) << "0.08 x 300 + 30";
  int steps = 1;
  while (car->engineRPM < car->Config().bestRpmToChangeGear && steps < 1000) {
    Steps(1);
    ++steps;
  }
  EXPECT_GT(steps, 180);
  EXPECT_LT(steps, 220);
}

TEST_F(CarDriveTest, BoostCapacityCountsTheUpgradesAndTheModelsLevelAndNeverFallsBelowOne) {
  struct Case {
    float initBoost;
    float multiplier;
    int boostUpgrade;
    int modelBoostLevel;
    float capacity;
  };
  const Case cases[] = {
      {100, 10, 0, 0, 101}, {100, 10, 2, 0, 121}, {100, 10, 0, 3, 104},
      {100, 10, 1, 3, 114}, {-500, 10, 0, 0, 1},  {-1, 0, 0, 0, 1},
  };
  for (const auto& c : cases) {
    auto tuning = std::make_shared<CarConfig>();
    tuning->initBoost = c.initBoost;
    tuning->boostCapacityMultiplier = c.multiplier;
    car->config = tuning;
    car->upgrades.boost = c.boostUpgrade;
    model->LoadSetting()->baseBoostLevel = c.modelBoostLevel;
    // The model's level counts whatever UseCarStatistics says.
    for (bool statistics : {false, true}) {
      car->UseCarStatistics = statistics;
      EXPECT_FLOAT_EQ(car->BoostCapacity(), c.capacity) << c.initBoost << " " << c.boostUpgrade << " " << c.modelBoostLevel;
    }
  }
  // Its power counts the model only with the statistics on.
  model->LoadSetting()->baseBoostLevel = 3;
  car->upgrades.boost = 2;
  car->UseCarStatistics = false;
  EXPECT_EQ(car->BoostPower(), 2);
  car->UseCarStatistics = true;
  EXPECT_EQ(car->BoostPower(), 2 + 3);
}

TEST_F(CarDriveTest, ACarWithoutAModelHoldsTheBoostOfLevelZero) {
  auto& bare = AddCar("Bare");
  EXPECT_EQ(bare.car.Get(), nullptr);
  EXPECT_FLOAT_EQ(bare.BoostCapacity(), 101.0f);
}

TEST_F(CarDriveTest, AFullTankLastsFiftyBoostingStepsThenBoostEmptyComesOnce) {
  Drive();
  ASSERT_FLOAT_EQ(car->boost, 101.0f);
  int emptied = 0;
  Engine::Connection empty = car->BoostEmpty.Connect([&] { ++emptied; });
  car->isBoost = true;
  Steps(1);
  EXPECT_FLOAT_EQ(car->boost, 99.0f) << "2 a step with the defaults";
  EXPECT_TRUE(model->isBoosting);
  ASSERT_TRUE(model->booster);
  EXPECT_TRUE(model->booster->booster->IsPlaying());
  Steps(49);
  EXPECT_FLOAT_EQ(car->boost, 1.0f);
  EXPECT_TRUE(car->isBoost);
  EXPECT_EQ(emptied, 0);
  Steps(1);
  EXPECT_FALSE(car->isBoost);
  EXPECT_EQ(emptied, 1);
  Steps(20);
  EXPECT_EQ(emptied, 1);
  EXPECT_FALSE(model->booster->booster->IsPlaying()) << "the flame goes out once the car stops boosting";
}

TEST_F(CarDriveTest, TheBoostRampBuildsTheRpmBonusOnlyAboveTheMinimumAndOnlyWhereBoostAffects) {
  Drive();
  car->isBoostAffecting = true;
  car->upgrades.boost = 1;
  car->boost = car->BoostCapacity();
  car->isBoost = true;
  Steps(25);
  EXPECT_NEAR(car->BoostUsingTime(), 0.5f, 1e-4f);
  EXPECT_NEAR(car->BoostRpmBonus(), 0.5f * (1 + 5), 1e-4f);
  EXPECT_NEAR(car->RpmBonus(), 0.5f * 6, 1e-4f);
  // At or below the minimum the ramp winds down while the tank is burnt.
  car->boost = 10.0f;
  Steps(2);
  EXPECT_NEAR(car->BoostUsingTime(), 0.46f, 1e-4f);
  // Full after a second of boosting; clamped there.
  car->boost = 300.0f;
  Steps(60);
  EXPECT_FLOAT_EQ(car->BoostUsingTime(), 1.0f);
  car->isBoostAffecting = false;
  Steps(1);
  EXPECT_EQ(car->BoostRpmBonus(), 0.0f);
}

TEST_F(CarDriveTest, RegenerationStartsFromNothingAndGrowsWithTheTimeSinceTheBurstEnded) {
  Drive();
  car->boost = 20.0f;
  car->isBoost = false;
  Steps(1);
  EXPECT_FLOAT_EQ(car->boost, 20.0f) << "nothing in the first step after a burst";
  EXPECT_NEAR(car->TimeUntilStopUsingBoost(), 0.02f, 1e-6f);
  Steps(49);
  // 10 x 0.02 x (0.02 + 0.04 + ... + 0.98) after a second.
  EXPECT_NEAR(car->boost, 20.0f + 4.9f, 1e-3f);
  Steps(50);
  EXPECT_NEAR(car->boost, 20.0f + 19.8f, 1e-3f) << "twice the time, four times the boost";
  Steps(200);
  EXPECT_FLOAT_EQ(car->boost, car->BoostCapacity()) << "capped at the capacity";

  // A burst starts the count again.
  car->boost = 50.0f;
  car->isBoost = true;
  Steps(1);
  car->isBoost = false;
  Steps(2);
  EXPECT_NEAR(car->boost, 48.0f + 10.0f * 0.02f * 0.02f, 1e-4f);

  // A winner regenerates nothing.
  car->isWon = true;
  const float held = car->boost;
  Steps(100);
  EXPECT_FLOAT_EQ(car->boost, held);
}

TEST_F(CarDriveTest, AnOverfullTankIsBurntWhateverTheInputUntilItIsBackAtTheCapacity) {
  Drive();
  const float capacity = car->BoostCapacity();
  car->RefillBoost(CarFacade::kInstantRefillFill);
  EXPECT_FLOAT_EQ(car->boost, 3.0f * capacity);
  int boosting = 0;
  while (car->boost > capacity && boosting < 1000) {
    car->isBoost = false;  // the input lets go every frame
    Steps(1);
    ++boosting;
  }
  EXPECT_EQ(boosting, 101) << "2 a step from 303 down to 101";
  EXPECT_TRUE(car->isBoost) << "the last forced step leaves the request on";
}

TEST_F(CarDriveTest, FillingToFullMovesTheTankLinearlyOverAQuarterSecond) {
  Drive();
  car->boost = 1.0f;
  car->FillBoostToFull();
  // The timers advance with each frame's scaled time: 0.05 s, a fifth of the fill.
  world_.StepFrames(1, 0.05);
  EXPECT_NEAR(car->boost, 1.0f + 0.2f * 100.0f, 1e-3f);
  world_.StepFrames(2, 0.05);
  EXPECT_NEAR(car->boost, 1.0f + 0.6f * 100.0f, 1e-3f);
  world_.StepFrames(3, 0.05);
  EXPECT_FLOAT_EQ(car->boost, car->BoostCapacity());
}

TEST_F(CarDriveTest, AWinnerKeepsItsRotationAndABoostingWinnerGrowsItsVelocityLimit) {
  Drive();
  // Held by code alone, so that only the drive turns it.
  car->rb->SetIsKinematic(true);
  car->Transform().SetRotation(Engine::Quaternion::Euler(0.0f, 10.0f, 0.0f));
  Steps(1);
  EXPECT_NEAR(car->Transform().EulerAngles().y, 9.9f, 1e-3f) << "0.1 degrees a step back towards the start";

  car->isWon = true;
  car->maxVelocity = 3.0f;
  car->isBoost = true;
  Steps(10);
  EXPECT_NEAR(car->Transform().EulerAngles().y, 9.9f, 1e-3f);
  EXPECT_NEAR(car->maxVelocity, 3.0f + 10 * 0.2f, 1e-4f);
}

TEST_F(CarDriveTest, NothingMovesWhileTheLevelIsNotReady) {
  Drive();
  car->rb->SetIsKinematic(true);
  level->ready = false;
  car->isBoost = true;
  car->Transform().SetRotation(Engine::Quaternion::Euler(0.0f, 10.0f, 0.0f));
  Steps(10);
  EXPECT_EQ(car->engineRPM, 0);
  EXPECT_FLOAT_EQ(car->boost, 101.0f);
  EXPECT_NEAR(car->Transform().EulerAngles().y, 10.0f, 1e-3f);
  level->ready = true;
  Steps(1);
  EXPECT_GT(car->engineRPM, 0);
}

TEST_F(CarDriveTest, AnEngineThatIsOffComputesNothingButTheRotationStillReturns) {
  car->Play();
  EXPECT_TRUE(car->engine) << "Play leaves the engine on; the match turns it off";
  car->engine = false;
  Steps(10);
  EXPECT_EQ(car->engineRPM, 0);
  EXPECT_EQ(car->speed, 0.0f);
}

TEST_F(CarDriveTest, PlayFreesTheBodyFillsTheTankAndRestorePutsEverythingBack) {
  auto* body = car->rb.Get();
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(body->IsKinematic());
  EXPECT_FALSE(model->Enabled()) << "the model waits switched off until its car plays";
  EXPECT_FALSE(car->engine);

  car->boost = 0.0f;
  car->Play();
  EXPECT_FALSE(body->IsKinematic());
  EXPECT_EQ(car->car.Get(), model);
  EXPECT_FLOAT_EQ(car->boost, car->BoostCapacity());
  EXPECT_TRUE(model->Enabled());

  car->isBoost = true;
  Steps(30);
  car->isWon = true;
  car->gotTrapped = true;
  car->SetEnabled(false);
  car->Stop();
  EXPECT_FALSE(model->isBoosting);

  car->Restore();
  EXPECT_EQ(car->gear, 1);
  EXPECT_EQ(car->engineRPM, 0);
  EXPECT_EQ(car->speed, 0.0f);
  EXPECT_FLOAT_EQ(car->boost, car->BoostCapacity());
  EXPECT_FALSE(car->isBoost || car->isWon || car->engine || car->gotTrapped);
  EXPECT_EQ(car->TimeUntilStopUsingBoost(), 0.0f);
  EXPECT_EQ(car->BoostUsingTime(), 0.0f);
  EXPECT_TRUE(car->Enabled());
  EXPECT_TRUE(body->IsKinematic());
  EXPECT_EQ(body->Velocity(), glm::vec3(0.0f));
  EXPECT_FALSE(model->Enabled());
}

TEST_F(CarDriveTest, TheReadyHandlerTakesTheRemoteRateOrFallsBackToTheConfiguredOne) {
  car->ApplyRemoteValues({{"boost_regeneration_per_second", "7"}});
  EXPECT_FLOAT_EQ(car->boostRegenerationPerSecond, 7.0f);
  car->ApplyRemoteValues({{"boost_regeneration_per_second", "7 per second"}});
  EXPECT_FLOAT_EQ(car->boostRegenerationPerSecond, 10.0f);
  EXPECT_TRUE(logs_.Contains(Engine::LogKind::Warning, "boost_regeneration_per_second"));
  car->ApplyRemoteValues({});
  EXPECT_FLOAT_EQ(car->boostRegenerationPerSecond, 10.0f);
}

// The remote rate replaces the configured one when it reads as a number.
class CarRemoteRegenerationTest : public CarDriveTest, public ::testing::WithParamInterface<std::pair<const char*, float>> {
 protected:
  CarRemoteRegenerationTest() { remote = GetParam().first; }
};

TEST_P(CarRemoteRegenerationTest, TheRemoteRegenerationRateWinsWhenItIsANumber) {
  EXPECT_FLOAT_EQ(car->boostRegenerationPerSecond, GetParam().second);
  Drive();
  car->boost = 20.0f;
  Steps(50);
  EXPECT_NEAR(car->boost, 20.0f + 0.49f * GetParam().second, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Values, CarRemoteRegenerationTest,
    ::testing::Values(std::pair<const char*, float>{"{}", 10.0f},
                      std::pair<const char*, float>{R"({"boost_regeneration_per_second": "20"})", 20.0f},
                      std::pair<const char*, float>{R"({"boost_regeneration_per_second": " 2.5 "})", 2.5f},
                      std::pair<const char*, float>{R"({"boost_regeneration_per_second": "fast"})", 10.0f},
                      std::pair<const char*, float>{R"({"boost_regeneration_per_second": ""})", 10.0f}));

}  // namespace
