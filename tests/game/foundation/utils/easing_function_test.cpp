/*
 * Checks the game's easing functions in three ways: their ends and slopes against the curve
 * itself, selected values against known results, and the whole set against the engine's tween
 * curves. The tests walk the kinds by number from 0 to kEaseCount - 1, so the order of the enum is
 * part of what they fix. Adding or moving a kind means changing the name table in the same order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/exception.h"
#include "engine/tween/ease.h"
#include "game/foundation/utils/easing_function.h"

namespace Utils {
namespace {

using Ease = EasingFunction::Ease;

TEST(EasingFunctionTest, EveryKindRunsFromStartToEndAndItsSlopeMatchesTheCurve) {
  for (int i = 0; i < EasingFunction::kEaseCount; ++i) {
    const auto ease = static_cast<Ease>(i);
    // The exponential-in curves start 2^-10 of the way along, as the published equations do.
    const float startTolerance = (ease == Ease::EaseInExpo || ease == Ease::EaseInOutExpo) ? 0.02f : 1e-3f;
    // The exponential-out curves miss their end by a similar amount. With a range of 10, a gap of
    // 2^-10 is about 0.0098, which 1e-3 would reject and 0.02 accepts.
    const float endTolerance = ease == Ease::EaseOutExpo || ease == Ease::EaseInOutExpo ? 0.02f : 1e-3f;
    EXPECT_NEAR(EasingFunction::Evaluate(ease, 2, 12, 0), 2.0f, startTolerance) << i;
    EXPECT_NEAR(EasingFunction::Evaluate(ease, 2, 12, 1), 12.0f, endTolerance) << i;
    // The samples stay more than h away from 0, 0.5 and 1, so t - h and t + h never leave the
    // range or straddle the middle, where the in-out curves change formula.
    for (float t : {0.13f, 0.31f, 0.47f, 0.58f, 0.77f, 0.93f}) {
      constexpr float h = 1e-3f;
      const double numeric =
          (EasingFunction::Evaluate(ease, 2, 12, t + h) - EasingFunction::Evaluate(ease, 2, 12, t - h)) / (2.0 * h);
      const float slope = EasingFunction::Derivative(ease, 2, 12, t);
      // The allowed error is 2 percent of the slope but at least 0.02: a slope of 30 may be off by
      // 0.6, while a flat stretch near 0 still has room for rounding.
      EXPECT_NEAR(slope, numeric, 0.02 * std::max(1.0, std::abs(numeric))) << i << " at " << t;
    }
  }
}

TEST(EasingFunctionTest, KnownPointsAndNumbering) {
  const struct {
    Ease ease;
    float t;
    float value;
  } cases[] = {
      {Ease::EaseInOutQuad, 0.75f, 0.875f}, {Ease::EaseOutBounce, 0.5f, 0.765625f},
      {Ease::EaseInBack, 0.5f, -0.0876975f}, {Ease::EaseOutSine, 0.5f, 0.7071068f},
      {Ease::Linear, 0.3f, 0.3f},           {Ease::EaseInOutCubic, 0.5f, 0.5f},
  };
  // The values can be worked out by hand. EaseInOutQuad at 0.75 is 1 - 2 * 0.25^2 = 0.875, and
  // EaseInBack at 0.5 dips below its start because the curve pulls back first.
  for (const auto& c : cases) {
    EXPECT_NEAR(EasingFunction::Evaluate(c.ease, 0, 1, c.t), c.value, 1e-5f) << static_cast<int>(c.ease);
  }
  EXPECT_EQ(static_cast<int>(Ease::Linear), 21);
  EXPECT_EQ(static_cast<int>(Ease::Spring), 22);
  EXPECT_EQ(static_cast<int>(Ease::EaseInOutElastic), 31);
  // The last kind is 31, so 32 is the first number without a function and must throw rather than
  // fall back to some curve.
  EXPECT_THROW(EasingFunction::GetEasingFunction(static_cast<Ease>(32)), Engine::Exception);
}

// The kinds by number, named as the tweens name their curves (with "Ease" in front where the kind
// has it): each kind eases along the tween curve of its name, so the game and the tweens never
// disagree about a curve.
TEST(EasingFunctionTest, EveryKindByItsNumberFollowsTheTweenCurveOfItsName) {
  constexpr const char* kNames[EasingFunction::kEaseCount] = {
      "EaseInQuad",   "EaseOutQuad",   "EaseInOutQuad",   "EaseInCubic",   "EaseOutCubic",   "EaseInOutCubic",
      "EaseInQuart",  "EaseOutQuart",  "EaseInOutQuart",  "EaseInQuint",   "EaseOutQuint",   "EaseInOutQuint",
      "EaseInSine",   "EaseOutSine",   "EaseInOutSine",   "EaseInExpo",    "EaseOutExpo",    "EaseInOutExpo",
      "EaseInCirc",   "EaseOutCirc",   "EaseInOutCirc",   "Linear",        "Spring",         "EaseInBounce",
      "EaseOutBounce", "EaseInOutBounce", "EaseInBack",   "EaseOutBack",   "EaseInOutBack",  "EaseInElastic",
      "EaseOutElastic", "EaseInOutElastic"};
  for (int i = 0; i < EasingFunction::kEaseCount; ++i) {
    std::string_view name = kNames[i];
    // "EaseInQuad" becomes "InQuad" for the tween parser, while "Linear" and "Spring" have no
    // prefix and pass unchanged.
    if (name.starts_with("Ease")) name.remove_prefix(4);
    Engine::Ease curve{};
    ASSERT_TRUE(Engine::Easing::Parse(name, curve)) << kNames[i];
    for (float t : {0.11f, 0.29f, 0.5f, 0.64f, 0.86f}) {
      // These equations swing an elastic curve with an amplitude of 1.
      const float tween = Engine::Easing::Evaluate(curve, t, Engine::Easing::kDefaultOvershoot, 0.0f);
      const float elastic = Engine::Easing::Evaluate(curve, t, 1.0f, 0.0f);
      const bool isElastic = name.find("Elastic") != std::string_view::npos;
      // Only the elastic kinds are held to the value with amplitude 1; the others are compared
      // with the curve at the default overshoot.
      EXPECT_NEAR(EasingFunction::Evaluate(static_cast<Ease>(i), 0, 1, t), isElastic ? elastic : tween, 1e-5f)
          << kNames[i] << " at " << t;
    }
  }
}

}  // namespace
}  // namespace Utils
