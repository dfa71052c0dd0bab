#pragma once

#include "engine/core/random.h"
#include "engine/math/color.h"

namespace Engine {

// A particle parameter: one constant, or a value drawn uniformly between two constants per particle.
struct MinMaxCurve {
  enum class Mode { Constant, TwoConstants };

  MinMaxCurve(float constant = 0.0f) : constantMin(constant), constantMax(constant) {}
  MinMaxCurve(float min, float max) : mode(Mode::TwoConstants), constantMin(min), constantMax(max) {}

  float Constant() const { return constantMax; }
  float Evaluate(Random::Generator& random) const {
    return mode == Mode::Constant ? constantMax : random.Range(constantMin, constantMax);
  }
  // The largest value a draw can give; what emission rates and caps are planned with.
  float Max() const { return mode == Mode::Constant ? constantMax : (constantMin > constantMax ? constantMin : constantMax); }

  Mode mode = Mode::Constant;
  float constantMin;
  float constantMax;
};

// A particle colour: one constant, or a colour interpolated between two at a random point.
struct MinMaxGradient {
  enum class Mode { Color, TwoColors };

  MinMaxGradient(Color color = Color::White()) : colorMin(color), colorMax(color) {}
  MinMaxGradient(Color min, Color max) : mode(Mode::TwoColors), colorMin(min), colorMax(max) {}

  Color Evaluate(Random::Generator& random) const {
    return mode == Mode::Color ? colorMax : Color::Lerp(colorMin, colorMax, random.Value());
  }

  Mode mode = Mode::Color;
  Color colorMin;
  Color colorMax;
};

}  // namespace Engine
