#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "game/duel/car/car_config.h"
#include "game/duel/car/car_facade.h"
#include "game/duel/car/gear_change_info.h"
#include "game/duel/opponent/boost_ai.h"
#include "game/duel/opponent/car_ai.h"
#include "tests/game/duel/car/car_test_support.h"

namespace {

using Game::Car::CarConfig;
using Game::Car::CarFacade;
using Game::Player::BoostAi;
using Game::Player::CarAi;

// A car on the shipped content with its drivers added by the test; its engine stays off, so the
// RPM and the tank change only where the test puts them.
class OpponentDrivingTest : public GameTesting::CarTest {
 protected:
  void SetUp() override {
    StartScene();
    Ground();
    car = &AddCar("Opponent Car");
    car->UseCarStatistics = false;
    ASSERT_NE(ChangeCar(*car, Entry("Plain", "Digger", 0, 0)), nullptr);
  }

  CarAi& AddCarAi(int perfect, int correct, int miss) {
    auto& object = car->GameObject();
    object.SetActive(false);
    auto& ai = object.AddComponent<CarAi>();
    ai.prefectChance = perfect;
    ai.correctChance = correct;
    ai.missChance = miss;
    object.SetActive(true);
    return ai;
  }

  // The shift point that the next draw gives, with the side the shared generator is about to pick.
  struct Draw {
    int point;
    bool high;
  };
  static Draw NextDraw(CarAi& ai) {
    const auto state = Engine::Random::GetState();
    const bool high = Engine::Random::Value() > 0.5f;
    Engine::Random::SetState(state);
    return {ai.RandomRpmToChange(), high};
  }

  CarFacade* car = nullptr;
};

TEST_F(OpponentDrivingTest, EachShiftPointLiesItsOutcomesOffsetAboveOrBelowTheBestShiftSpeed) {
  struct Case {
    const char* name;
    int perfect, correct, miss;
    int high, low;
  };
  // Around the best speed of 8000; a low miss is deliberately as early as a low correct shift.
  const Case cases[] = {
      {"perfect", 1, 0, 0, 8050, 7950},
      {"correct", 0, 1, 0, 8300, 7700},
      {"miss", 0, 0, 1, 8600, 7700},
  };
  Engine::Random::InitState(7);
  for (const auto& c : cases) {
    auto& ai = AddCarAi(c.perfect, c.correct, c.miss);
    std::set<bool> sides;
    for (int i = 0; i < 40; ++i) {
      const auto draw = NextDraw(ai);
      EXPECT_EQ(draw.point, draw.high ? c.high : c.low) << c.name;
      sides.insert(draw.high);
    }
    EXPECT_EQ(sides.size(), 2u) << c.name << ": both sides were drawn";
    ai.SetEnabled(false);
  }
}

TEST_F(OpponentDrivingTest, WithTheDefaultWeightsACarNeverShiftsPerfectlyAndHalfItsShiftsAreMisses) {
  auto& ai = AddCarAi(0, 1, 1);
  Engine::Random::InitState(11);
  std::map<int, int> points;
  constexpr int kDraws = 2000;
  for (int i = 0; i < kDraws; ++i) ++points[ai.RandomRpmToChange()];
  EXPECT_EQ(points.count(8050), 0u);
  EXPECT_EQ(points.count(7950), 0u);
  // Correct: 8300 or 7700; a miss: 8600 or 7700.
  EXPECT_EQ(points.size(), 3u);
  EXPECT_NEAR(points[8600], kDraws / 4, kDraws / 20) << "high misses";
  EXPECT_NEAR(points[8300], kDraws / 4, kDraws / 20) << "high correct shifts";
  EXPECT_NEAR(points[7700], kDraws / 2, kDraws / 20) << "low shifts of both kinds";
}

TEST_F(OpponentDrivingTest, EveryCarObjectStartsItsOutcomeDrawAfreshFromTheSameSeed) {
  // The outcome sequence is the weighted draw's own; the side comes from the shared generator,
  // which is reset before each draw so that only the weighted draw differs between the two.
  auto sequence = [&](CarAi& ai) {
    std::vector<int> points;
    for (int i = 0; i < 30; ++i) {
      Engine::Random::InitState(3);
      points.push_back(ai.RandomRpmToChange());
    }
    return points;
  };
  auto& first = AddCarAi(1, 1, 1);
  const auto firstPoints = sequence(first);
  first.SetEnabled(false);
  auto& second = AddCarAi(1, 1, 1);
  EXPECT_EQ(sequence(second), firstPoints);
  EXPECT_EQ(std::set<int>(firstPoints.begin(), firstPoints.end()).size(), 3u) << "every outcome was drawn";
}

TEST_F(OpponentDrivingTest, ACarShiftsOnceItsRpmIsAboveTheShiftPointAndThenDrawsTheNext) {
  // Perfect shifts only: every shift point lies inside the window, so every shift is correct.
  auto& ai = AddCarAi(1, 0, 0);
  std::vector<Game::Car::GearChangeInfo::Info> shifts;
  Engine::Connection changed =
      car->GearChanged.Connect([&](Game::Car::GearChangeInfo change) { shifts.push_back(change.info); });
  struct Case {
    int aboveShiftPoint;
    bool shifts;
  };
  const Case cases[] = {{-1, false}, {0, false}, {1, true}, {40, true}};
  for (const auto& c : cases) {
    car->Restore();
    shifts.clear();
    const int point = ai.rpmToChange();
    car->engineRPM = point + c.aboveShiftPoint;
    Steps(1);
    EXPECT_EQ(car->gear, c.shifts ? 2 : 1) << c.aboveShiftPoint;
    if (c.shifts) {
      EXPECT_EQ(shifts, std::vector{Game::Car::GearChangeInfo::Info::Correct}) << c.aboveShiftPoint;
      EXPECT_LE(car->engineRPM, point + c.aboveShiftPoint - 3000) << c.aboveShiftPoint;
    } else {
      EXPECT_TRUE(shifts.empty()) << c.aboveShiftPoint;
      EXPECT_EQ(car->engineRPM, point + c.aboveShiftPoint) << c.aboveShiftPoint;
    }
  }
  // A shift draws the next point; with only a high and a low perfect point left to choose from,
  // forty shifts see both.
  std::set<int> points;
  for (int i = 0; i < 40; ++i) {
    car->Restore();
    car->engineRPM = ai.rpmToChange() + 1;
    Steps(1);
    points.insert(ai.rpmToChange());
  }
  EXPECT_EQ(points, (std::set<int>{7950, 8050}));
}

TEST_F(OpponentDrivingTest, ADrivingCarClimbsTheGearsByItself) {
  // The shift points are drawn from the shared sequence: a known seed gives the same climb every run.
  Engine::Random::InitState(5);
  AddCarAi(0, 1, 1);
  car->Play();
  car->engine = true;
  std::vector<int> gears{car->gear};
  for (int step = 0; step < 1500; ++step) {
    Steps(1);
    if (car->gear != gears.back()) gears.push_back(car->gear);
  }
  ASSERT_GE(gears.size(), 3u) << "at least two shifts in 30 seconds";
  for (std::size_t i = 1; i < gears.size(); ++i) EXPECT_EQ(gears[i], gears[i - 1] + 1) << "one gear at a time";
}

TEST_F(OpponentDrivingTest, WithoutAnyWeightTheCarStillShiftsInsideTheWindowAndSaysWhyOnce) {
  auto& ai = AddCarAi(0, 0, 0);
  for (int i = 0; i < 5; ++i) {
    const int point = ai.RandomRpmToChange();
    EXPECT_TRUE(point == 8300 || point == 7700) << point;
  }
  int errors = 0;
  for (const auto& entry : logs_.Entries()) {
    errors +=
        entry.kind == Engine::LogKind::Error && entry.message.find("every shift weight is 0") != std::string::npos;
  }
  EXPECT_EQ(errors, 1);
}

// The opponent's boost: a tank of 120 (the tuning's base of 119 plus the model's level 0 + 1).
class BoostAiTest : public OpponentDrivingTest {
 protected:
  void SetUp() override {
    OpponentDrivingTest::SetUp();
    auto tuning = std::make_shared<CarConfig>(car->Config());
    tuning->initBoost = 119.0f;
    car->config = tuning;
    ASSERT_FLOAT_EQ(car->BoostCapacity(), 120.0f);
    ai = &car->GameObject().AddComponent<BoostAi>();
  }
  BoostAi* ai = nullptr;
};

TEST_F(BoostAiTest, ItBoostsFromAboveFiveSixthsOfTheTankDownToTwentyUnitsAndThenLetsItRefill) {
  ai->StartUsingBoost();
  struct Case {
    float boost;
    bool boosting;
  };
  // In order, each row starting from the state the row before left.
  const Case cases[] = {
      {60.0f, false}, {99.5f, false}, {100.5f, true}, {60.0f, true},  {20.5f, true},
      {20.0f, false}, {60.0f, false}, {99.0f, false}, {120.0f, true}, {5.0f, false},
  };
  for (const auto& c : cases) {
    car->boost = c.boost;
    Steps(1);
    EXPECT_EQ(car->isBoost, c.boosting) << c.boost;
  }
}

TEST_F(BoostAiTest, ItIsOffUntilStartedAndLeavesTheCarAloneOnceStopped) {
  EXPECT_FALSE(ai->Enabled()) << "off at creation";
  car->boost = 120.0f;
  Steps(1);
  EXPECT_FALSE(car->isBoost);
  ai->StartUsingBoost();
  Steps(1);
  EXPECT_TRUE(car->isBoost);
  ai->StopUsingBoost();
  car->boost = 10.0f;
  Steps(1);
  EXPECT_TRUE(car->isBoost) << "the policy no longer decides";
}

}  // namespace
