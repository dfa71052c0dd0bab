/*
 * Computes the eased fraction of each curve and its rate of change, with functions that keep no
 * state. The in formulas are the base: Out and InOut mirror them into most other forms, and
 * OutSlope and InOutSlope do the same for the derivatives. Back and elastic curves need parameters
 * from Shape and so have helpers of their own. Value and Slope are parallel switches, so a formula
 * changed behind one needs its derivative changed behind the other; only the elastic and spring
 * slopes follow by themselves, as they sample Value.
 */
#include "engine/tween/ease_curves.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kHalfPi = std::numbers::pi / 2.0;
constexpr double kLn2 = std::numbers::ln2;
// The in-out back curve scales its overshoot so that each half pulls back as far as the plain
// curves do.
constexpr double kInOutBackScale = 1.525;
constexpr double kElasticPeriod = 0.3;
constexpr double kElasticInOutPeriod = 0.45;
// The square of kBounceStep, so the first arc, kBounce * t * t, reaches exactly 1 at t = 1 /
// kBounceStep.
constexpr double kBounce = 7.5625;
constexpr double kBounceStep = 2.75;

using Unit = double (*)(double);

// In-out forms run the in form over the first half and the out form, mirrored, over the second;
// out forms are the in form mirrored.
double InOut(Unit in, double t) { return t < 0.5 ? in(2.0 * t) * 0.5 : 1.0 - in(2.0 - 2.0 * t) * 0.5; }
// No factor is missing: the 2 from the inner 2t cancels the 0.5 in InOut, and in the second half
// the two minus signs cancel as well. For InOutQuad at t = 0.25 this gives InQuadSlope(0.5) = 1.
double InOutSlope(Unit inSlope, double t) { return t < 0.5 ? inSlope(2.0 * t) : inSlope(2.0 - 2.0 * t); }
double Out(Unit in, double t) { return 1.0 - in(1.0 - t); }
// Mirroring flips the sign twice, so the slope stays positive where the in form rises: OutQuad at
// t = 0.25 gives 2 * 0.75 = 1.5.
double OutSlope(Unit inSlope, double t) { return inSlope(1.0 - t); }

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
double InExpo(double t) { return std::pow(2.0, 10.0 * (t - 1.0)); }
double InExpoSlope(double t) { return 10.0 * kLn2 * std::pow(2.0, 10.0 * (t - 1.0)); }
double OutExpo(double t) { return 1.0 - std::pow(2.0, -10.0 * t); }
double OutExpoSlope(double t) { return 10.0 * kLn2 * std::pow(2.0, -10.0 * t); }
double InOutExpo(double t) {
  // Both halves give 0.5 at t = 0.5, where each power is 1, so the curve has no jump there.
  return t < 0.5 ? 0.5 * std::pow(2.0, 10.0 * (2.0 * t - 1.0)) : 0.5 * (2.0 - std::pow(2.0, -10.0 * (2.0 * t - 1.0)));
}
double InOutExpoSlope(double t) {
  return t < 0.5 ? 10.0 * kLn2 * std::pow(2.0, 10.0 * (2.0 * t - 1.0))
                 : 10.0 * kLn2 * std::pow(2.0, -10.0 * (2.0 * t - 1.0));
}
// Outside [-1, 1] the circle has no height; the curve stays on its edge instead of giving NaN.
double InCirc(double t) { return 1.0 - std::sqrt(std::max(0.0, 1.0 - t * t)); }
// The circle is vertical at t = 1; the floor of 1e-12 under the root keeps the slope finite, at
// 1e6 there.
double InCircSlope(double t) { return t / std::sqrt(std::max(1e-12, 1.0 - t * t)); }
double Spring(double t) {
  // Past 1 the base 1 - t would be negative, and pow with the exponent 2.2 would give NaN.
  // NumericSlope does sample slightly past the end.
  t = std::clamp(t, 0.0, 1.0);
  return (std::sin(t * kPi * (0.2 + 2.5 * t * t * t)) * std::pow(1.0 - t, 2.2) + t) * (1.0 + 1.2 * (1.0 - t));
}
// Four parabolas with the same curvature, each touching 1 where it meets the next. Subtracting an
// arc's centre from t puts its lowest point at 0, and the added constant is the height of that
// point. For t = 0.5 the second arc applies: t becomes -0.125 / 2.75, its square times kBounce is
// 0.015625, and the result is 0.765625.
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
// Uses the same limits and centres as OutBounce and must change with them. The slope jumps where
// arcs meet: at 1 / kBounceStep it goes from 5.5 to -2.75.
double OutBounceSlope(double t) {
  if (t < 1.0 / kBounceStep) return 2.0 * kBounce * t;
  if (t < 2.0 / kBounceStep) return 2.0 * kBounce * (t - 1.5 / kBounceStep);
  if (t < 2.5 / kBounceStep) return 2.0 * kBounce * (t - 2.25 / kBounceStep);
  return 2.0 * kBounce * (t - 2.625 / kBounceStep);
}
double InBounce(double t) { return 1.0 - OutBounce(1.0 - t); }
double InBounceSlope(double t) { return OutBounceSlope(1.0 - t); }

// Negative while t is below s / (s + 1). With s = 1.70158 that is up to about 0.63, and the lowest
// value is about -0.1.
double InBack(double t, double s) { return t * t * ((s + 1.0) * t - s); }
double InBackSlope(double t, double s) { return 3.0 * (s + 1.0) * t * t - 2.0 * s * t; }
double InOutBack(double t, double s) {
  // With s = 1.70158, k is about 2.595, for which InBack dips to about -0.2; halved, that is the
  // -0.1 of the plain curve. InOutBackSlope has to use the same scale.
  const double k = s * kInOutBackScale;
  return t < 0.5 ? InBack(2.0 * t, k) * 0.5 : 1.0 - InBack(2.0 - 2.0 * t, k) * 0.5;
}
double InOutBackSlope(double t, double s) {
  const double k = s * kInOutBackScale;
  return t < 0.5 ? InBackSlope(2.0 * t, k) : InBackSlope(2.0 - 2.0 * t, k);
}

// The elastic swing, in or out, over [0, 1]; an amplitude below 1 would not reach the end value, so
// it is raised to 1.
double Elastic(double t, double amplitude, double period, bool in) {
  // The decaying swing still has up to amplitude * 2^-10 left at its quiet end, so both ends are
  // returned outright.
  if (t <= 0.0) return 0.0;
  if (t >= 1.0) return 1.0;
  double shift;
  if (amplitude < 1.0) {
    amplitude = 1.0;
    shift = period / 4.0;
  } else {
    // Picks the phase at which amplitude * sin(-shift * 2 pi / period) is -1, so the in form
    // arrives at 1 and the out form leaves from 0 without a jump. Amplitude 1 gives period / 4, as
    // in the branch above; amplitude 2 with period 0.3 gives 0.025. asin needs an argument of at
    // most 1, which the raised amplitude guarantees.
    shift = period / (2.0 * kPi) * std::asin(1.0 / amplitude);
  }
  if (in) {
    const double u = t - 1.0;
    return -(amplitude * std::pow(2.0, 10.0 * u) * std::sin((u - shift) * (2.0 * kPi) / period));
  }
  return amplitude * std::pow(2.0, -10.0 * t) * std::sin((t - shift) * (2.0 * kPi) / period) + 1.0;
}
double InOutElastic(double t, double amplitude, double period) {
  if (t <= 0.0) return 0.0;
  if (t >= 1.0) return 1.0;
  // The in half ends at 0.5 * 1 and the out half begins at 0.5 + 0.5 * 0, so they meet in the
  // middle.
  return t < 0.5 ? 0.5 * Elastic(2.0 * t, amplitude, period, true)
                 : 0.5 + 0.5 * Elastic(2.0 * t - 1.0, amplitude, period, false);
}
// Negative periods take the fallback as well as 0, which keeps a zero divisor out of Elastic.
double Period(const EaseCurves::Shape& shape, double fallback) { return shape.period > 0.0 ? shape.period : fallback; }

// The spring and elastic slopes are taken from the curves themselves: their closed forms are long
// and a central difference in double precision is exact to well below a float's resolution.
double NumericSlope(Ease ease, double t, const EaseCurves::Shape& shape) {
  // A much smaller step would lose digits when two nearly equal values are subtracted; a much
  // larger one would blur the swing.
  constexpr double h = 1e-6;
  return (EaseCurves::Value(ease, t + h, shape) - EaseCurves::Value(ease, t - h, shape)) / (2.0 * h);
}

}  // namespace

// A curve without a case here comes out linear through the final return, and Slope likewise falls
// back to 1, so a new curve needs a case in both.
double EaseCurves::Value(Ease ease, double t, const Shape& shape) {
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return InSine(t);
    case Ease::OutSine: return Out(InSine, t);
    case Ease::InOutSine: return InOut(InSine, t);
    case Ease::InQuad: return InQuad(t);
    case Ease::OutQuad: return Out(InQuad, t);
    case Ease::InOutQuad: return InOut(InQuad, t);
    case Ease::InCubic: return InCubic(t);
    case Ease::OutCubic: return Out(InCubic, t);
    case Ease::InOutCubic: return InOut(InCubic, t);
    case Ease::InQuart: return InQuart(t);
    case Ease::OutQuart: return Out(InQuart, t);
    case Ease::InOutQuart: return InOut(InQuart, t);
    case Ease::InQuint: return InQuint(t);
    case Ease::OutQuint: return Out(InQuint, t);
    case Ease::InOutQuint: return InOut(InQuint, t);
    case Ease::InExpo: return InExpo(t);
    case Ease::OutExpo: return OutExpo(t);
    case Ease::InOutExpo: return InOutExpo(t);
    case Ease::InCirc: return InCirc(t);
    case Ease::OutCirc: return Out(InCirc, t);
    case Ease::InOutCirc: return InOut(InCirc, t);
    case Ease::InBack: return InBack(t, shape.overshoot);
    // Written out because Out takes a function of t alone, while InBack also needs the overshoot.
    case Ease::OutBack: return 1.0 - InBack(1.0 - t, shape.overshoot);
    case Ease::InOutBack: return InOutBack(t, shape.overshoot);
    // The fallback period is chosen here by form, 0.3 for in and out and 0.45 for in-out, because
    // the helpers divide by whatever they are given.
    case Ease::InElastic: return Elastic(t, shape.amplitude, Period(shape, kElasticPeriod), true);
    case Ease::OutElastic: return Elastic(t, shape.amplitude, Period(shape, kElasticPeriod), false);
    case Ease::InOutElastic: return InOutElastic(t, shape.amplitude, Period(shape, kElasticInOutPeriod));
    case Ease::InBounce: return InBounce(t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return InOut(InBounce, t);
    case Ease::Spring: return Spring(t);
  }
  return t;
}

double EaseCurves::Slope(Ease ease, double t, const Shape& shape) {
  switch (ease) {
    case Ease::Linear: return 1.0;
    case Ease::InSine: return InSineSlope(t);
    case Ease::OutSine: return OutSlope(InSineSlope, t);
    case Ease::InOutSine: return InOutSlope(InSineSlope, t);
    case Ease::InQuad: return InQuadSlope(t);
    case Ease::OutQuad: return OutSlope(InQuadSlope, t);
    case Ease::InOutQuad: return InOutSlope(InQuadSlope, t);
    case Ease::InCubic: return InCubicSlope(t);
    case Ease::OutCubic: return OutSlope(InCubicSlope, t);
    case Ease::InOutCubic: return InOutSlope(InCubicSlope, t);
    case Ease::InQuart: return InQuartSlope(t);
    case Ease::OutQuart: return OutSlope(InQuartSlope, t);
    case Ease::InOutQuart: return InOutSlope(InQuartSlope, t);
    case Ease::InQuint: return InQuintSlope(t);
    case Ease::OutQuint: return OutSlope(InQuintSlope, t);
    case Ease::InOutQuint: return InOutSlope(InQuintSlope, t);
    case Ease::InExpo: return InExpoSlope(t);
    case Ease::OutExpo: return OutExpoSlope(t);
    case Ease::InOutExpo: return InOutExpoSlope(t);
    case Ease::InCirc: return InCircSlope(t);
    case Ease::OutCirc: return OutSlope(InCircSlope, t);
    case Ease::InOutCirc: return InOutSlope(InCircSlope, t);
    case Ease::InBack: return InBackSlope(t, shape.overshoot);
    // The same mirroring as OutSlope, spelled out for the extra argument.
    case Ease::OutBack: return InBackSlope(1.0 - t, shape.overshoot);
    case Ease::InOutBack: return InOutBackSlope(t, shape.overshoot);
    case Ease::InBounce: return InBounceSlope(t);
    case Ease::OutBounce: return OutBounceSlope(t);
    case Ease::InOutBounce: return InOutSlope(InBounceSlope, t);
    case Ease::InElastic:
    case Ease::OutElastic:
    case Ease::InOutElastic:
    case Ease::Spring: return NumericSlope(ease, t, shape);
  }
  return 1.0;
}

}  // namespace Engine
