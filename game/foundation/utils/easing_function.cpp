#include "game/foundation/utils/easing_function.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/core/exception.h"

namespace Utils {
namespace {

// Every equation is start + (end - start) * g(t); the tables below hold g and its slope g'.
using Unit = double (*)(double);

constexpr double kPi = std::numbers::pi;
constexpr double kHalfPi = std::numbers::pi / 2.0;
constexpr double kLn2 = std::numbers::ln2;
constexpr double kBackOvershoot = 1.70158;
constexpr double kBackInOutOvershoot = kBackOvershoot * 1.525;
constexpr double kElasticPeriod = 0.3;
constexpr double kElasticInOutPeriod = 0.3 * 1.5;
constexpr double kBounce = 7.5625;
constexpr double kBounceStep = 2.75;

// In-out forms run the in form over the first half and the out form, mirrored, over the second.
template <Unit In>
double InOut(double t) {
  return t < 0.5 ? In(2.0 * t) * 0.5 : 1.0 - In(2.0 - 2.0 * t) * 0.5;
}
template <Unit InSlope>
double InOutSlope(double t) {
  return t < 0.5 ? InSlope(2.0 * t) : InSlope(2.0 - 2.0 * t);
}
template <Unit In>
double Out(double t) {
  return 1.0 - In(1.0 - t);
}
template <Unit InSlope>
double OutSlope(double t) {
  return InSlope(1.0 - t);
}

double InQuad(double t) { return t * t; }
double InQuadSlope(double t) { return 2.0 * t; }
double InCubic(double t) { return t * t * t; }
double InCubicSlope(double t) { return 3.0 * t * t; }
double InQuart(double t) { return t * t * t * t; }
double InQuartSlope(double t) { return 4.0 * t * t * t; }
double InQuint(double t) { return t * t * t * t * t; }
double InQuintSlope(double t) { return 5.0 * t * t * t * t; }
double InSine(double t) { return 1.0 - std::cos(t * kHalfPi); }
double InSineSlope(double t) { return kHalfPi * std::sin(t * kHalfPi); }
// The exponential curves start at 2^-10 rather than exactly 0, as the published equations do.
double InExpo(double t) { return std::pow(2.0, 10.0 * (t - 1.0)); }
double InExpoSlope(double t) { return 10.0 * kLn2 * std::pow(2.0, 10.0 * (t - 1.0)); }
double OutExpo(double t) { return 1.0 - std::pow(2.0, -10.0 * t); }
double OutExpoSlope(double t) { return 10.0 * kLn2 * std::pow(2.0, -10.0 * t); }
double InOutExpo(double t) {
  return t < 0.5 ? 0.5 * std::pow(2.0, 10.0 * (2.0 * t - 1.0)) : 0.5 * (2.0 - std::pow(2.0, -10.0 * (2.0 * t - 1.0)));
}
double InOutExpoSlope(double t) {
  return t < 0.5 ? 10.0 * kLn2 * std::pow(2.0, 10.0 * (2.0 * t - 1.0))
                 : 10.0 * kLn2 * std::pow(2.0, -10.0 * (2.0 * t - 1.0));
}
double InCirc(double t) { return 1.0 - std::sqrt(std::max(0.0, 1.0 - t * t)); }
double InCircSlope(double t) {
  const double root = std::sqrt(std::max(1e-12, 1.0 - t * t));
  return t / root;
}
double Linear(double t) { return t; }
double LinearSlope(double) { return 1.0; }
double Spring(double t) {
  t = std::clamp(t, 0.0, 1.0);
  return (std::sin(t * kPi * (0.2 + 2.5 * t * t * t)) * std::pow(1.0 - t, 2.2) + t) * (1.0 + 1.2 * (1.0 - t));
}
double OutBounce(double t) {
  if (t < 1.0 / kBounceStep) return kBounce * t * t;
  if (t < 2.0 / kBounceStep) {
    t -= 1.5 / kBounceStep;
    return kBounce * t * t + 0.75;
  }
  if (t < 2.5 / kBounceStep) {
    t -= 2.25 / kBounceStep;
    return kBounce * t * t + 0.9375;
  }
  t -= 2.625 / kBounceStep;
  return kBounce * t * t + 0.984375;
}
double OutBounceSlope(double t) {
  if (t < 1.0 / kBounceStep) return 2.0 * kBounce * t;
  if (t < 2.0 / kBounceStep) return 2.0 * kBounce * (t - 1.5 / kBounceStep);
  if (t < 2.5 / kBounceStep) return 2.0 * kBounce * (t - 2.25 / kBounceStep);
  return 2.0 * kBounce * (t - 2.625 / kBounceStep);
}
double InBounce(double t) { return 1.0 - OutBounce(1.0 - t); }
double InBounceSlope(double t) { return OutBounceSlope(1.0 - t); }
double InBack(double t) { return t * t * ((kBackOvershoot + 1.0) * t - kBackOvershoot); }
double InBackSlope(double t) { return 3.0 * (kBackOvershoot + 1.0) * t * t - 2.0 * kBackOvershoot * t; }
double InBackWide(double t) { return t * t * ((kBackInOutOvershoot + 1.0) * t - kBackInOutOvershoot); }
double InBackWideSlope(double t) {
  return 3.0 * (kBackInOutOvershoot + 1.0) * t * t - 2.0 * kBackInOutOvershoot * t;
}
double InElastic(double t) {
  if (t <= 0.0) return 0.0;
  if (t >= 1.0) return 1.0;
  const double shift = kElasticPeriod / 4.0;
  return -std::pow(2.0, 10.0 * (t - 1.0)) * std::sin((t - 1.0 - shift) * 2.0 * kPi / kElasticPeriod);
}
double OutElastic(double t) {
  if (t <= 0.0) return 0.0;
  if (t >= 1.0) return 1.0;
  const double shift = kElasticPeriod / 4.0;
  return std::pow(2.0, -10.0 * t) * std::sin((t - shift) * 2.0 * kPi / kElasticPeriod) + 1.0;
}
double InOutElastic(double t) {
  if (t <= 0.0) return 0.0;
  if (t >= 1.0) return 1.0;
  const double shift = kElasticInOutPeriod / 4.0;
  const double u = 2.0 * t - 1.0;
  const double wave = std::sin((u - shift) * 2.0 * kPi / kElasticInOutPeriod);
  return u < 0.0 ? -0.5 * std::pow(2.0, 10.0 * u) * wave : 0.5 * std::pow(2.0, -10.0 * u) * wave + 1.0;
}

// The spring and elastic slopes are taken from the curves themselves: their closed forms are long
// and a central difference in double precision is exact to well below a float's resolution.
template <Unit Curve>
double Numeric(double t) {
  constexpr double h = 1e-6;
  return (Curve(t + h) - Curve(t - h)) / (2.0 * h);
}

struct Entry {
  Unit curve;
  Unit slope;
};

constexpr std::array<Entry, EasingFunction::kEaseCount> kTable{{
    {InQuad, InQuadSlope},
    {Out<InQuad>, OutSlope<InQuadSlope>},
    {InOut<InQuad>, InOutSlope<InQuadSlope>},
    {InCubic, InCubicSlope},
    {Out<InCubic>, OutSlope<InCubicSlope>},
    {InOut<InCubic>, InOutSlope<InCubicSlope>},
    {InQuart, InQuartSlope},
    {Out<InQuart>, OutSlope<InQuartSlope>},
    {InOut<InQuart>, InOutSlope<InQuartSlope>},
    {InQuint, InQuintSlope},
    {Out<InQuint>, OutSlope<InQuintSlope>},
    {InOut<InQuint>, InOutSlope<InQuintSlope>},
    {InSine, InSineSlope},
    {Out<InSine>, OutSlope<InSineSlope>},
    {InOut<InSine>, InOutSlope<InSineSlope>},
    {InExpo, InExpoSlope},
    {OutExpo, OutExpoSlope},
    {InOutExpo, InOutExpoSlope},
    {InCirc, InCircSlope},
    {Out<InCirc>, OutSlope<InCircSlope>},
    {InOut<InCirc>, InOutSlope<InCircSlope>},
    {Linear, LinearSlope},
    {Spring, Numeric<Spring>},
    {InBounce, InBounceSlope},
    {OutBounce, OutBounceSlope},
    {InOut<InBounce>, InOutSlope<InBounceSlope>},
    {InBack, InBackSlope},
    {Out<InBack>, OutSlope<InBackSlope>},
    {InOut<InBackWide>, InOutSlope<InBackWideSlope>},
    {InElastic, Numeric<InElastic>},
    {OutElastic, Numeric<OutElastic>},
    {InOutElastic, Numeric<InOutElastic>},
}};

template <int Index>
float Curve(float start, float end, float value) {
  return static_cast<float>(start + (static_cast<double>(end) - start) * kTable[Index].curve(value));
}
template <int Index>
float Slope(float start, float end, float value) {
  return static_cast<float>((static_cast<double>(end) - start) * kTable[Index].slope(value));
}

template <int... Index>
constexpr std::array<EasingFunction::Function, sizeof...(Index)> Curves(std::integer_sequence<int, Index...>) {
  return {&Curve<Index>...};
}
template <int... Index>
constexpr std::array<EasingFunction::Function, sizeof...(Index)> Slopes(std::integer_sequence<int, Index...>) {
  return {&Slope<Index>...};
}

constexpr auto kCurves = Curves(std::make_integer_sequence<int, EasingFunction::kEaseCount>{});
constexpr auto kSlopes = Slopes(std::make_integer_sequence<int, EasingFunction::kEaseCount>{});

int IndexOf(EasingFunction::Ease ease) {
  const int index = static_cast<int>(ease);
  if (index < 0 || index >= EasingFunction::kEaseCount) throw Engine::Exception("EasingFunction: unknown ease kind");
  return index;
}

}  // namespace

EasingFunction::Function EasingFunction::GetEasingFunction(Ease ease) { return kCurves[IndexOf(ease)]; }

EasingFunction::Function EasingFunction::GetEasingFunctionDerivative(Ease ease) { return kSlopes[IndexOf(ease)]; }

}  // namespace Utils
