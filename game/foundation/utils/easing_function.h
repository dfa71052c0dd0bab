#pragma once

namespace Utils {

// The classic easing equations and their slopes, each taking the start value, the end value and
// the progress from 0 to 1 (unclamped). The kinds keep their own numbering; the formulas are the
// engine's (Engine::EaseCurves), which the tweens use too.
class EasingFunction {
 public:
  enum class Ease {
    EaseInQuad = 0, EaseOutQuad, EaseInOutQuad,
    EaseInCubic, EaseOutCubic, EaseInOutCubic,
    EaseInQuart, EaseOutQuart, EaseInOutQuart,
    EaseInQuint, EaseOutQuint, EaseInOutQuint,
    EaseInSine, EaseOutSine, EaseInOutSine,
    EaseInExpo, EaseOutExpo, EaseInOutExpo,
    EaseInCirc, EaseOutCirc, EaseInOutCirc,
    Linear, Spring,
    EaseInBounce, EaseOutBounce, EaseInOutBounce,
    EaseInBack, EaseOutBack, EaseInOutBack,
    EaseInElastic, EaseOutElastic, EaseInOutElastic,
  };
  static constexpr int kEaseCount = 32;

  using Function = float (*)(float start, float end, float value);

  static Function GetEasingFunction(Ease ease);
  // The rate of change of the eased value per unit of progress.
  static Function GetEasingFunctionDerivative(Ease ease);

  static float Evaluate(Ease ease, float start, float end, float value) {
    return GetEasingFunction(ease)(start, end, value);
  }
  static float Derivative(Ease ease, float start, float end, float value) {
    return GetEasingFunctionDerivative(ease)(start, end, value);
  }
};

}  // namespace Utils
