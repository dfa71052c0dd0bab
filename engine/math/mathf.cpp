/*
 * Implements scalar clamping, interpolation, wrapping and easing. The angle functions build on
 * Repeat to find the shorter turn, and the clamped interpolations get their range from Clamp01. No
 * state is kept here: SmoothDamp stores its velocity in the caller's variable.
 */
#include "engine/math/mathf.h"

#include <algorithm>

namespace Engine {

float Mathf::Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }

int Mathf::Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }

float Mathf::Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

float Mathf::Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

float Mathf::LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float Mathf::LerpAngle(float a, float b, float t) {
  // From 350 to 10, b - a is -340, which wraps to 20, so the turn crosses 0; at t = 1 the result
  // is 370, as it is not wrapped back.
  float delta = Repeat(b - a, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return a + delta * Clamp01(t);
}

float Mathf::InverseLerp(float a, float b, float value) {
  if (a == b) return 0.0f;
  return Clamp01((value - a) / (b - a));
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
  float delta = DeltaAngle(current, target);
  // Within reach the target itself is returned, so 350 towards 10 with a step of 30 ends at 10 and
  // not at 370.
  if (-maxDelta < delta && delta < maxDelta) return target;
  return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::Repeat(float t, float length) {
  float result = t - std::floor(t / length) * length;
  // Rounding can land exactly on length for tiny negative t; keep the half-open range.
  return result >= length ? 0.0f : Clamp(result, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
  // One full bounce is twice the length: PingPong(5, 3) wraps to 5 in [0, 6) and gives 3 - |5 - 3|
  // = 1.
  t = Repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}

float Mathf::DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                        float maxSpeed) {
  // Critically damped spring integrated exactly for the step; the exponential is replaced by its
  // Pade-like approximation, which is accurate far beyond what a frame step needs.
  smoothTime = std::max(0.0001f, smoothTime);
  // Without elapsed time velocity is kept too, and the division by deltaTime below never sees
  // zero.
  if (deltaTime <= 0.0f) return current;
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTarget = target;
  float maxChange = maxSpeed * smoothTime;
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // Catches an output that has passed originalTarget on the side away from current; snapping back
  // to it leaves velocity at zero.
  if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
    output = originalTarget;
    velocity = (output - originalTarget) / deltaTime;
  }
  return output;
}

bool Mathf::Approximately(float a, float b) {
  // The comparison is strict, so without the absolute term 0 and 0 would not count as equal.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

}  // namespace Engine
