#pragma once

#include <string_view>

namespace Engine {

// The shape of a tween's progress over its duration. Every curve maps 0 to 0 and 1 to 1; Back,
// Elastic and Spring overshoot in between. The formulas are EaseCurves'.
enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
  Spring,
};

struct Easing {
  // What a tween uses when nobody chose: fast at first, settling gently, which suits fades and moves
  // of screens and scenery. Sequences, shakes and punches run linear instead (docs/engine-tweens.md).
  static constexpr Ease kDefault = Ease::OutQuad;
  // Back: how far the curve pulls back before (or overshoots after) the move.
  static constexpr float kDefaultOvershoot = 1.70158f;

  // The eased fraction for t in [0, 1] (0 below, 1 above). For Back, overshootOrAmplitude is the
  // overshoot; for Elastic it is the amplitude (at least 1) and period the length of one swing as a
  // fraction of the duration (0 picks 0.3, or 0.45 for InOut). Other curves ignore both.
  static float Evaluate(Ease ease, float t, float overshootOrAmplitude = kDefaultOvershoot, float period = 0.0f);

  // Reads "OutQuad" and the like; an unknown name returns false and leaves ease as it was.
  static bool Parse(std::string_view name, Ease& ease);
};

}  // namespace Engine
