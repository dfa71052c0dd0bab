/*
 * Puts a float interface with pinned ends over the double-precision formulas of EaseCurves, and
 * finds curves by name.
 */
#include "engine/tween/ease.h"

#include <array>
#include <utility>

#include "engine/tween/ease_curves.h"

namespace Engine {

namespace {

// Parse knows only the names listed here, so a new curve needs a pair in this table and a larger
// array size.
constexpr std::array<std::pair<std::string_view, Ease>, 32> kNames{{
    {"Linear", Ease::Linear},         {"InSine", Ease::InSine},         {"OutSine", Ease::OutSine},
    {"InOutSine", Ease::InOutSine},   {"InQuad", Ease::InQuad},         {"OutQuad", Ease::OutQuad},
    {"InOutQuad", Ease::InOutQuad},   {"InCubic", Ease::InCubic},       {"OutCubic", Ease::OutCubic},
    {"InOutCubic", Ease::InOutCubic}, {"InQuart", Ease::InQuart},       {"OutQuart", Ease::OutQuart},
    {"InOutQuart", Ease::InOutQuart}, {"InQuint", Ease::InQuint},       {"OutQuint", Ease::OutQuint},
    {"InOutQuint", Ease::InOutQuint}, {"InExpo", Ease::InExpo},         {"OutExpo", Ease::OutExpo},
    {"InOutExpo", Ease::InOutExpo},   {"InCirc", Ease::InCirc},         {"OutCirc", Ease::OutCirc},
    {"InOutCirc", Ease::InOutCirc},   {"InBack", Ease::InBack},         {"OutBack", Ease::OutBack},
    {"InOutBack", Ease::InOutBack},   {"InElastic", Ease::InElastic},   {"OutElastic", Ease::OutElastic},
    {"InOutElastic", Ease::InOutElastic}, {"InBounce", Ease::InBounce}, {"OutBounce", Ease::OutBounce},
    {"InOutBounce", Ease::InOutBounce}, {"Spring", Ease::Spring},
}};

}  // namespace

float Easing::Evaluate(Ease ease, float t, float overshootOrAmplitude, float period) {
  // Pins both ends exactly, which the formulas alone do not: InExpo would start at 2^-10. It also
  // keeps t outside the range from running a curve on.
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  // One argument fills both overshoot and amplitude, since no curve reads both. An elastic curve
  // called with the defaults therefore swings with amplitude 1.70158.
  const EaseCurves::Shape shape{overshootOrAmplitude, overshootOrAmplitude, period};
  return static_cast<float>(EaseCurves::Value(ease, t, shape));
}

bool Easing::Parse(std::string_view name, Ease& ease) {
  for (const auto& [text, value] : kNames) {
    // The match is exact, including case: "outquad" is not found.
    if (text == name) {
      ease = value;
      return true;
    }
  }
  return false;
}

}  // namespace Engine
