/*
 * Checks the easing curves at two levels: Easing::Evaluate, which clamps progress to 0..1, and
 * EaseCurves, whose formulas run on outside that range and also give slopes. Some tests loop over
 * a list of curves for shared properties such as the ends and the slope, while others compare
 * single curves with values worked out by hand. The last test covers looking curves up by name.
 */
#include <gtest/gtest.h>

#include "engine/tween/ease.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/ease_curves.h"

namespace Engine {
namespace {

// The two looping tests see just the curves listed here, so a new curve has to be added to be
// covered.
constexpr Ease kAll[] = {
    Ease::Linear,     Ease::InSine,     Ease::OutSine,     Ease::InOutSine,   Ease::InQuad,     Ease::OutQuad,
    Ease::InOutQuad,  Ease::InCubic,    Ease::OutCubic,    Ease::InOutCubic,  Ease::InQuart,    Ease::OutQuart,
    Ease::InOutQuart, Ease::InQuint,    Ease::OutQuint,    Ease::InOutQuint,  Ease::InExpo,     Ease::OutExpo,
    Ease::InOutExpo,  Ease::InCirc,     Ease::OutCirc,     Ease::InOutCirc,   Ease::InBack,     Ease::OutBack,
    Ease::InOutBack,  Ease::InElastic,  Ease::OutElastic,  Ease::InOutElastic, Ease::InBounce,  Ease::OutBounce,
    Ease::InOutBounce, Ease::Spring};

TEST(EaseTest, EveryCurveRunsFromZeroToOneAndIsContinuousAtItsMiddle) {
  for (Ease ease : kAll) {
    EXPECT_FLOAT_EQ(Easing::Evaluate(ease, 0.0f), 0.0f) << static_cast<int>(ease);
    EXPECT_FLOAT_EQ(Easing::Evaluate(ease, 1.0f), 1.0f) << static_cast<int>(ease);
    // The two samples straddle 0.5, where an in-out curve passes from its first half to its
    // second. The tolerance leaves room for the rise of a steep curve across the gap of 0.0002.
    EXPECT_NEAR(Easing::Evaluate(ease, 0.4999f), Easing::Evaluate(ease, 0.5001f), 0.02f) << static_cast<int>(ease);
  }
}

TEST(EaseTest, KnownValues) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // InOutQuad gives 2 * 0.25^2 = 0.125 at 0.25 and 1 - 2 * 0.25^2 = 0.875 at 0.75. InCirc at 0.6
  // gives 1 - sqrt(1 - 0.36) = 0.2. InBounce mirrors OutBounce: 1 - 0.765625 = 0.234375.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},        {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InOutQuad, 0.75f, 0.875f},   {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InQuart, 0.5f, 0.0625f},     {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::InSine, 0.5f, 0.29289322f},  {Ease::OutSine, 0.5f, 0.70710677f}, {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InExpo, 0.5f, 0.03125f},     {Ease::OutExpo, 0.5f, 0.96875f},    {Ease::InCirc, 0.6f, 0.2f},
      {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InBounce, 0.5f, 0.234375f},  {Ease::InOutBounce, 0.5f, 0.5f},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease) << " at " << c.t;
  }
}

TEST(EaseTest, BackAndElasticOvershoot) {
  EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.2f), 0.0f);
  EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.8f), 1.0f);
  EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::OutBack, 0.8f, 0.0f), 1.0f - 0.2f * 0.2f * 0.2f);  // no overshoot: cubic
  float highest = 0.0f;
  for (int i = 1; i < 100; ++i) highest = std::max(highest, Easing::Evaluate(Ease::OutElastic, i / 100.0f));
  EXPECT_GT(highest, 1.0f);
}

// The shaped curves take their overshoot, amplitude and period into their slopes too, and every
// slope is the curve's own: the two are one table, so a slope that drifted from its curve would ease
// a value one way and report its speed another.
TEST(EaseTest, EverySlopeIsItsCurvesRateOfChangeWithDefaultAndOtherShapes) {
  // The empty braces take the default shape; the other two change all three numbers.
  const EaseCurves::Shape shapes[] = {{}, {2.5, 1.5, 0.2}, {0.0, 0.5, 0.6}};
  for (const auto& shape : shapes) {
    for (Ease ease : kAll) {
      // None of the samples lies at 0.5, where a curve may change formula and a difference taken
      // across the join would mix two slopes.
      for (double t : {0.07, 0.23, 0.41, 0.56, 0.69, 0.88}) {
        constexpr double h = 1e-5;
        // A central difference: the values just before and just after t, divided by the distance
        // between them. The tolerance below grows with slopes steeper than one, so a slope of 5
        // may be off by 0.005.
        const double numeric = (EaseCurves::Value(ease, t + h, shape) - EaseCurves::Value(ease, t - h, shape)) / (2.0 * h);
        EXPECT_NEAR(EaseCurves::Slope(ease, t, shape), numeric, 1e-3 * std::max(1.0, std::abs(numeric)))
            << static_cast<int>(ease) << " at " << t << " overshoot " << shape.overshoot;
      }
    }
  }
}

TEST(EaseTest, TweensClampTheirProgressWhereTheFormulasRunOn) {
  EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::InQuad, -0.5f), 0.0f);
  EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::InQuad, 1.5f), 1.0f);
  // Unclamped, the square runs on: (-0.5)^2 = 0.25 and 1.5^2 = 2.25, where Evaluate stops at 0 and
  // 1.
  EXPECT_DOUBLE_EQ(EaseCurves::Value(Ease::InQuad, -0.5), 0.25);
  EXPECT_DOUBLE_EQ(EaseCurves::Value(Ease::InQuad, 1.5), 2.25);
  // At 1.5 the circle's root would be taken of 1 - 2.25 = -1.25, which gives NaN unless it is
  // limited first.
  EXPECT_FALSE(std::isnan(EaseCurves::Value(Ease::InCirc, 1.5))) << "a circle past its edge stays on it";
}

TEST(EaseTest, NamesParse) {
  Ease ease = Ease::Linear;
  EXPECT_TRUE(Easing::Parse("InOutElastic", ease));
  EXPECT_EQ(ease, Ease::InOutElastic);
  EXPECT_FALSE(Easing::Parse("Wobble", ease));
  // A name that is not found leaves the output as it was, here still the value from the parse
  // before.
  EXPECT_EQ(ease, Ease::InOutElastic);
  EXPECT_TRUE(Easing::Parse("Spring", ease));
  EXPECT_EQ(ease, Ease::Spring);
  EXPECT_EQ(Easing::kDefault, Ease::OutQuad);
}

}  // namespace
}  // namespace Engine
