#pragma once

#include "engine/tween/ease.h"

namespace Engine {

// The one table of easing formulas: the eased fraction of each curve and its slope, for progress t
// from 0 to 1, in double precision. Tweens take their curves from here (clamped at both ends, see
// Easing::Evaluate), and so do helpers that ease a value between two ends themselves.
//
// Values are not clamped: t outside [0, 1] runs each formula on. The exponential curves start
// 2^-10 of the way along and end 2^-10 short, as the published equations do.
struct EaseShape {
  static constexpr double kDefaultOvershoot = 1.70158;
  // Back: how far the curve pulls back before (or overshoots after) the move.
  double overshoot = kDefaultOvershoot;
  // Elastic: the height of the swing (raised to 1 when below) and the length of one swing as a
  // fraction of the duration (0 picks 0.3, or 0.45 for InOut).
  double amplitude = 1.0;
  double period = 0.0;
};

class EaseCurves {
 public:
  using Shape = EaseShape;

  static double Value(Ease ease, double t, const Shape& shape = {});
  // The rate of change of Value per unit of progress.
  static double Slope(Ease ease, double t, const Shape& shape = {});
};

}  // namespace Engine
