/*
 * Turns an ease kind into a plain function pointer taking start, end and progress. Two
 * compile-time tables, one for values and one for slopes, hold one template instantiation per
 * kind, and a lookup checks the kind before indexing them. The curve maths is the engine's, so the
 * order of kCurveOf has to match the numbering of Ease.
 */
#include "game/foundation/utils/easing_function.h"

#include <array>
#include <utility>

#include "engine/core/exception.h"
#include "engine/tween/ease_curves.h"

namespace Utils {
namespace {

using Curve = ::Engine::Ease;

// Each kind's formula in the engine's table, by the kind's number. These equations use the plain
// overshoot, an amplitude of 1 and the default periods.
constexpr std::array<Curve, EasingFunction::kEaseCount> kCurveOf{
    Curve::InQuad,    Curve::OutQuad,    Curve::InOutQuad,    Curve::InCubic,   Curve::OutCubic,
    Curve::InOutCubic, Curve::InQuart,   Curve::OutQuart,     Curve::InOutQuart, Curve::InQuint,
    Curve::OutQuint,  Curve::InOutQuint, Curve::InSine,       Curve::OutSine,   Curve::InOutSine,
    Curve::InExpo,    Curve::OutExpo,    Curve::InOutExpo,    Curve::InCirc,    Curve::OutCirc,
    Curve::InOutCirc, Curve::Linear,     Curve::Spring,       Curve::InBounce,  Curve::OutBounce,
    Curve::InOutBounce, Curve::InBack,   Curve::OutBack,      Curve::InOutBack, Curve::InElastic,
    Curve::OutElastic, Curve::InOutElastic,
};
constexpr ::Engine::EaseCurves::Shape kShape{};

// Every equation is start + (end - start) * g(t), and its slope (end - start) * g'(t).
template <int Index>
float Eased(float start, float end, float value) {
  // The range is computed in double and narrowed once at the end. Linear from 10 to 20 at 0.25
  // gives 10 + 10 * 0.25 = 12.5.
  return static_cast<float>(start + (static_cast<double>(end) - start) *
                                        ::Engine::EaseCurves::Value(kCurveOf[Index], value, kShape));
}
template <int Index>
float Slope(float start, float end, float value) {
  // The start offset drops out of the derivative, so Linear from 10 to 20 has slope 10 at any
  // progress.
  return static_cast<float>((static_cast<double>(end) - start) *
                            ::Engine::EaseCurves::Slope(kCurveOf[Index], value, kShape));
}

template <int... Index>
constexpr std::array<EasingFunction::Function, sizeof...(Index)> Curves(std::integer_sequence<int, Index...>) {
  // The kind is a template argument because a plain function pointer has no room to carry it at
  // run time.
  return {&Eased<Index>...};
}
template <int... Index>
constexpr std::array<EasingFunction::Function, sizeof...(Index)> Slopes(std::integer_sequence<int, Index...>) {
  return {&Slope<Index>...};
}

constexpr auto kCurves = Curves(std::make_integer_sequence<int, EasingFunction::kEaseCount>{});
constexpr auto kSlopes = Slopes(std::make_integer_sequence<int, EasingFunction::kEaseCount>{});

int IndexOf(EasingFunction::Ease ease) {
  const int index = static_cast<int>(ease);
  // An enum class can hold a number outside its named kinds, so the range is checked before
  // indexing: 31 passes, 32 throws.
  if (index < 0 || index >= EasingFunction::kEaseCount) throw Engine::Exception("EasingFunction: unknown ease kind");
  return index;
}

}  // namespace

EasingFunction::Function EasingFunction::GetEasingFunction(Ease ease) { return kCurves[IndexOf(ease)]; }

EasingFunction::Function EasingFunction::GetEasingFunctionDerivative(Ease ease) { return kSlopes[IndexOf(ease)]; }

}  // namespace Utils
