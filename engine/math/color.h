#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/math/vector.h"

namespace Engine {

// A linear RGBA colour with float channels, normally in [0, 1] (values outside are kept: HDR
// intensities and additive offsets use them).
struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  static constexpr Color Yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }

  // Every channel interpolated; Lerp clamps t to [0, 1].
  static Color Lerp(Color a, Color b, float t);
  static Color LerpUnclamped(Color a, Color b, float t);

  Vector4 ToVector() const { return {r, g, b, a}; }

  friend Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
  friend Color operator-(Color x, Color y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
  friend Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
  friend Color operator*(Color x, float s) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
  friend bool operator==(const Color&, const Color&) = default;
};

// JSON form: {"r": 1, "g": 0.5, "b": 0, "a": 1} (a missing channel keeps its default: a is 1, the
// others 0), or an array [r, g, b] / [r, g, b, a].
void to_json(nlohmann::json& json, const Color& color);
void from_json(const nlohmann::json& json, Color& color);

}  // namespace Engine
