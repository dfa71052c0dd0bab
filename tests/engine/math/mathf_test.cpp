/*
 * Checks scalar helpers against tables of hand-worked values: wrapping, interpolation, stepping
 * towards a target and tolerant comparison. Angles are in degrees. The damping test is the one
 * that carries state from call to call, in its value and velocity variables.
 */
#include "engine/math/mathf.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

struct AngleCase {
  float current, target, expected;
};

TEST(MathfTest, DeltaAngleTakesTheShortWayRound) {
  // Results lie above -180 and up to 180, so both half turns read as 180. Whole turns drop out:
  // 720 to 30 is 30.
  const AngleCase cases[] = {
      {0, 90, 90}, {0, 270, -90}, {350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {0, -180, 180},
      {720, 30, 30}, {-45, 45, 90}, {170, -170, 20},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.expected, 1e-4f) << c.current << " -> " << c.target;
  }
}

TEST(MathfTest, RepeatAndPingPongStayInRange) {
  struct Case {
    float t, length, repeat, pingPong;
  };
  // Repeat wraps -1 up to 2 instead of keeping the sign. PingPong has a period of twice the
  // length, so 4 reads 2 on the way back and 7.5 reads 1.5 on the next rise.
  const Case cases[] = {
      {0, 3, 0, 0}, {1, 3, 1, 1}, {3, 3, 0, 3}, {4, 3, 1, 2}, {-1, 3, 2, 1}, {7.5f, 3, 1.5f, 1.5f}, {6, 3, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.repeat, 1e-5f) << c.t;
    EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.pingPong, 1e-5f) << c.t;
  }
  // A tiny negative value must not round up to the excluded end of the range.
  EXPECT_LT(Mathf::Repeat(-1e-9f, 360.0f), 360.0f);
}

TEST(MathfTest, InterpolationClampsUnlessAskedNotTo) {
  EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 0.5f), 3);
  EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 2), 4);
  EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, -1), 2);
  EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2, 4, 2), 6);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 10), 1);
  // A reversed range works too: (3.5 - 4) / (2 - 4) = 0.25.
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(4, 2, 3.5f), 0.25f);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(3, 3, 3), 0);
  EXPECT_FLOAT_EQ(Mathf::Clamp01(-0.5f), 0);
  EXPECT_FLOAT_EQ(Mathf::Clamp01(1.5f), 1);
  // The result continues past 350 and is not wrapped, hence 360 and not 0.
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360);
}

TEST(MathfTest, MoveTowardsNeverOvershoots) {
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 2, 3), 2);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, -10, 3), -3);
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355);
  // The gap is only 20, so a step of 50 lands on the target as given, 10 and not 370.
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 50), 10);
}

TEST(MathfTest, SmoothDampConvergesWithoutOvershoot) {
  float value = 0, velocity = 0;
  float previous = value;
  for (int i = 0; i < 200; ++i) {
    // The velocity must be carried over between calls. The 200 steps of 0.02 cover 4 seconds, more
    // than thirteen smoothing times of 0.3.
    value = Mathf::SmoothDamp(value, 10, velocity, 0.3f, 0.02f);
    ASSERT_GE(value, previous);
    ASSERT_LE(value, 10.0f);
    previous = value;
  }
  EXPECT_NEAR(value, 10, 1e-3f);
  // A speed limit caps how far one step may go.
  float limitedVelocity = 0;
  // A speed of 5 over a step of 0.1 allows at most 0.5.
  float limited = Mathf::SmoothDamp(0, 100, limitedVelocity, 0.1f, 0.1f, 5);
  EXPECT_LE(limited, 0.5f + 1e-4f);
  // A zero delta leaves the value where it is.
  float still = 0;
  EXPECT_FLOAT_EQ(Mathf::SmoothDamp(3, 10, still, 0.3f, 0), 3);
}

TEST(MathfTest, ApproximatelyUsesRelativeTolerance) {
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
  EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
  EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
  EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-6f));
}

}  // namespace
}  // namespace Engine
