#pragma once

#include <cmath>
#include <limits>

namespace Engine {

// Scalar helpers with the semantics game code expects from an engine: angles in degrees, clamped
// interpolation by default, and a tolerance-based float compare.
struct Mathf {
  static constexpr float PI = 3.14159265358979323846f;
  static constexpr float Deg2Rad = PI / 180.0f;
  static constexpr float Rad2Deg = 180.0f / PI;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();
  // The smallest positive float that is not a denormal.
  static constexpr float Epsilon = std::numeric_limits<float>::min();

  static float Clamp(float value, float min, float max);
  static int Clamp(int value, int min, int max);
  static float Clamp01(float value);

  // a + (b - a) * t with t clamped to [0, 1].
  static float Lerp(float a, float b, float t);
  static float LerpUnclamped(float a, float b, float t);
  // Lerp between angles in degrees along the shorter way round.
  static float LerpAngle(float a, float b, float t);
  // Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
  static float InverseLerp(float a, float b, float value);

  // Moves current towards target by at most maxDelta, never past it.
  static float MoveTowards(float current, float target, float maxDelta);
  // MoveTowards for angles in degrees, taking the shorter way round.
  static float MoveTowardsAngle(float current, float target, float maxDelta);

  // Wraps t into [0, length): Repeat(-1, 3) is 2.
  static float Repeat(float t, float length);
  // Bounces t between 0 and length.
  static float PingPong(float t, float length);
  // The signed shortest difference target - current in degrees, in (-180, 180].
  static float DeltaAngle(float current, float target);

  // A critically damped spring towards target. velocity is the caller's state between calls; the
  // result never overshoots the target. deltaTime is the frame's delta (the caller passes the
  // engine's scaled delta; passing it keeps this free of the frame loop).
  static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                          float maxSpeed = Infinity);

  // True when a and b differ by less than a relative tolerance (a millionth of the larger magnitude),
  // or by less than a tiny absolute one near zero.
  static bool Approximately(float a, float b);

  // 1 for zero and positive values, -1 for negative ones.
  static float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }
};

}  // namespace Engine
