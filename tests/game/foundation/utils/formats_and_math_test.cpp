/*
 * Pins down the exact results of small helpers that work without a scene: text for amounts and
 * times, rounding, curves and angles, weighted random draws, a value that can be locked, and a
 * timed process. The expected values lie mostly on boundaries, such as halves, unit changes, empty
 * input and the moment a timer runs out. The timer is given its time by the caller and the
 * generators are built with fixed arguments, so the results do not depend on when the tests run.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "game/foundation/utils/conditional_property.h"
#include "game/foundation/utils/math_extension.h"
#include "game/foundation/utils/probability_random_generator.h"
#include "game/foundation/utils/text_formater.h"
#include "game/foundation/utils/time_process.h"
#include "game/foundation/utils/vector3_extensions.h"

namespace Utils {
namespace {

using namespace std::chrono_literals;

TEST(TextFormaterTest, CurrencyKeepsThreeFiguresAndTruncates) {
  const struct {
    std::int64_t amount;
    const char* text;
  } cases[] = {
      {0, "0"},
      {-5, "-5"},
      {999, "999"},
      {1000, "1.0K"},
      {1050, "1.0K"},
      {1500, "1.5K"},
      {1999, "1.9K"},
      {100999, "100.9K"},
      {101000, "101K"},
      {150000, "150K"},
      {999999, "999K"},
      {1000000, "1.0M"},
      {2500000, "2.5M"},
      {1500000000, "1.5B"},
      {1000000000000, "1.0T"},
      {1000000000000000, "1.0aa"},
      {999999999999999999, "999aa"},
      // Past the last power of 1000 a 64-bit amount can divide by: written in full, not garbled.
      {1000000000000000000, "1000000000000000000"},
  };
  // Digits are cut, never rounded up: 1999 is 1.999 thousand and shows 1.9K, and 999999 stays 999K
  // instead of becoming 1.0M. The decimal is still shown at 100.9K and is gone from 101K on.
  for (const auto& c : cases) EXPECT_EQ(TextFormater::FormatCurrency(c.amount), c.text) << c.amount;
}

TEST(TextFormaterTest, UnitsRunFromThousandsToDoubledLetters) {
  // Entry i stands for 1000 to the power i + 1, so index 3 is 10^12 (T) and index 4 is 10^15 (aa).
  // The 26 doubled letters fill indices 4 to 29.
  const auto& units = TextFormater::Units();
  EXPECT_EQ(units[0], "K");
  EXPECT_EQ(units[3], "T");
  EXPECT_EQ(units[4], "aa");
  EXPECT_EQ(units[29], "zz");
}

TEST(TextFormaterTest, TimeShowsTheTwoLargestUnits) {
  const struct {
    std::chrono::seconds span;
    const char* text;
  } cases[] = {
      {24h + 3h, "1 d 3 h"}, {48h + 59min, "2 d 0 h"}, {2h + 5min + 9s, "2 h 5 m"},
      {4min, "4 m 0 s"},     {59s, "59 s"},            {0s, "0 s"},
  };
  // Two neighbouring units are shown even when the smaller is zero, and the rest is dropped: 48 h
  // 59 min gives "2 d 0 h". Below one minute the seconds stand alone.
  for (const auto& c : cases) EXPECT_EQ(TextFormater::FormatTime(c.span), c.text);
}

TEST(RoundingTest, HalvesGoToTheEvenNeighbour) {
  EXPECT_EQ(Vector3Extensions::ToClosestVector3Int({2.5f, 3.5f, -2.5f}), glm::ivec3(2, 4, -2));
  EXPECT_EQ(Vector3Extensions::ToVector2Int({0.5f, 1.5f, 9.0f}), glm::ivec2(0, 2));
  EXPECT_EQ(Vector3Extensions::ToVector3Int({2.9f, -2.9f, 0.5f}), glm::ivec3(2, -2, 0)) << "truncated toward zero";
  EXPECT_EQ(Vector3Extensions::CeilToVector3Int({2.1f, -2.9f, 3.0f}), glm::ivec3(3, -2, 3));
  // A cell of 1.5 plus a gap of 0.5 repeats every 2 units, so 5, 3 and -1 become 2.5, 1.5 and -0.5
  // before rounding to 2, 2 and 0.
  EXPECT_EQ(GridExtensions::WorldToClosestCell({glm::vec3(1.5f), glm::vec3(0.5f)}, {5.0f, 3.0f, -1.0f}),
            glm::ivec3(2, 2, 0))
      << "2.5 and -0.5 round to even";
}

TEST(MathExtensionTest, CurvesAndCentres) {
  // At t = 0.5 the three points weigh 0.25, 0.5 and 0.25, so x = 0.5 * 1 + 0.25 * 2 = 1 and y =
  // 0.5 * 2 = 1.
  const auto mid = MathExtension::CubicBezier({0, 0, 0}, {1, 2, 0}, {2, 0, 0}, 0.5f);
  EXPECT_FLOAT_EQ(mid.x, 1.0f);
  EXPECT_FLOAT_EQ(mid.y, 1.0f);
  EXPECT_FLOAT_EQ(mid.z, 0.0f);

  // An empty list gives the origin instead of a division by zero.
  EXPECT_EQ(MathExtension::CenterOfVectors({}), glm::vec3(0.0f));
  const std::vector<glm::vec3> points{{0, 0, 0}, {2, 4, 6}};
  EXPECT_EQ(MathExtension::CenterOfVectors(points), glm::vec3(1, 2, 3));

  // The last argument is a fraction of a full turn: a quarter turn from +z ends at +x, so x = 1 +
  // 2 = 3 while y and z keep the centre's values.
  const auto onCircle = MathExtension::PointOnCircle({1, 5, 1}, 2.0f, 0.25f);
  EXPECT_NEAR(onCircle.x, 3.0f, 1e-5f);
  EXPECT_FLOAT_EQ(onCircle.y, 5.0f);
  EXPECT_NEAR(onCircle.z, 1.0f, 1e-5f);
  const auto start = MathExtension::PointOnCircle({0, 0, 0}, 2.0f, 0.0f);
  EXPECT_NEAR(start.z, 2.0f, 1e-6f) << "the circle starts at +z";
}

TEST(MathExtensionTest, SmoothStepAngleTakesTheShortWay) {
  // From 350 to 10 the short way is 20 degrees forward. The result is not wrapped, so it ends at
  // 370; the reverse below ends at -10 for the same reason.
  EXPECT_FLOAT_EQ(MathExtension::SmoothStepAngle(350, 10, 1.0f), 370.0f);
  for (float t = 0.0f; t <= 1.0f; t += 0.05f) {
    const float angle = MathExtension::SmoothStepAngle(350, 10, t);
    EXPECT_GE(angle, 350.0f);
    EXPECT_LE(angle, 370.0f);
  }
  EXPECT_FLOAT_EQ(MathExtension::SmoothStepAngle(10, 350, 1.0f), -10.0f);
  EXPECT_FLOAT_EQ(MathExtension::SmoothStep(0, 10, 2.0f), 10.0f) << "t is clamped";
}

TEST(MathExtensionTest, PercentsAndNormalising) {
  EXPECT_FLOAT_EQ(MathExtension::GetPercent(1, 4), 25.0f);
  EXPECT_FLOAT_EQ(MathExtension::GetPercent01Unclamped(6, 4), 1.5f);
  EXPECT_FLOAT_EQ(MathExtension::GetPercent01Clameped(6, 4), 1.0f);
  // Components within the tolerance of 0.05 become exactly 0 and the large one becomes 1, which is
  // why an exact comparison works here.
  EXPECT_EQ(Vector3Utils::NormalizeApproximately({0.01f, 3.0f, -0.02f}, 0.05f), glm::vec3(0, 1, 0));
  EXPECT_TRUE(Vector3Utils::IsNaN({0, std::nanf(""), 0}));
  EXPECT_FALSE(Vector3Utils::IsNaN({0, 1, 0}));
  // The line runs along z, so the point's z of 5 adds nothing and only its offset of 3 in y
  // counts.
  EXPECT_FLOAT_EQ(Vector3Extensions::DistanceToLine({0, 3, 5}, Engine::Ray{{0, 0, 0}, {0, 0, 1}}), 3.0f);
}

TEST(ProbabilityRandomGeneratorTest, DrawsInProportionAndRepeatsForASeed) {
  ProbabilityRandomGenerator generator(3, 0);
  generator.AddNumber(0, 3);
  generator.AddNumber(1, 1);
  generator.AddNumber(2, 0);
  int zeros = 0;
  std::vector<int> draws;
  for (int i = 0; i < 4000; ++i) {
    draws.push_back(generator.GetNumber());
    zeros += draws.back() == 0 ? 1 : 0;
    EXPECT_NE(draws.back(), 2) << "a number added zero times is never drawn";
  }
  // The weights 3 and 1 make 0 come up in 3 of 4 draws. Over 4000 draws the standard deviation is
  // about 0.007, so 0.03 leaves a wide margin.
  EXPECT_NEAR(zeros / 4000.0, 0.75, 0.03);

  // This generator leaves out the number with weight 0 and must still repeat the draws, so such an
  // entry does not shift the sequence.
  ProbabilityRandomGenerator again(3, 0);
  again.AddNumber(0, 3);
  again.AddNumber(1, 1);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(again.GetNumber(), draws[i]);

  again.Clear();
  EXPECT_THROW(again.GetNumber(), Engine::Exception);
}

TEST(ConditionalPropertyTest, AssignmentsCountOnlyWhileEnabled) {
  ConditionalInt value;
  value.SetValue(5);
  EXPECT_EQ(value.Value(), 0);
  value.Enabled = true;
  value.SetValue(5);
  // Disabling keeps the last accepted value; only new assignments are ignored.
  value.Enabled = false;
  value.SetValue(9);
  EXPECT_EQ(value.Value(), 5);
}

TEST(TimeProcessTest, CountsDownAndBecomesReady) {
  TimeProcess process;
  const auto start = std::chrono::system_clock::time_point(std::chrono::hours(1000));
  // The duration is in minutes: five minutes after the start, percent is 0.5.
  process.Start(start, 10);
  EXPECT_EQ(process.state, TimeProcess::State::Processing);
  process.Update(start + 5min);
  EXPECT_EQ(process.estimatedTime, std::chrono::system_clock::duration(5min));
  EXPECT_FLOAT_EQ(process.percent, 0.5f);
  EXPECT_EQ(process.state, TimeProcess::State::Processing);
  // Reaching the exact end already counts as ready. The process then waits in that state until
  // Complete() returns it to Idle.
  process.Update(start + 10min);
  EXPECT_EQ(process.state, TimeProcess::State::ReadyForCompletation);
  process.Complete();
  EXPECT_EQ(process.state, TimeProcess::State::Idle);
}

}  // namespace
}  // namespace Utils
