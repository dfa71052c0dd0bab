/*
 * Supplies geometric helpers for vectors: normalising, angles, stepping, damping and projection.
 * Functions that divide by a vector's length first test for a zero or tiny one, so such input
 * gives a defined result instead of NaN. Nothing is remembered between calls; SmoothDamp keeps its
 * velocity in the caller's variable.
 */
#include "engine/math/vector.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/math/mathf.h"

namespace Engine::Vectors {

namespace {
constexpr float kNormalizeEpsilon = 1e-5f;
}

Vector3 Normalized(Vector3 v) {
  float length = glm::length(v);
  return length > kNormalizeEpsilon ? v / length : Zero;
}

Vector2 Normalized(Vector2 v) {
  float length = glm::length(v);
  return length > kNormalizeEpsilon ? v / length : Vector2{0.0f, 0.0f};
}

float Angle(Vector3 from, Vector3 to) {
  float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (denominator < 1e-15f) return 0.0f;
  // Rounding can push the quotient of parallel vectors slightly past 1, where acos returns NaN.
  float cosine = Mathf::Clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
  return std::acos(cosine) * Mathf::Rad2Deg;
}

float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  float angle = Angle(from, to);
  float side = glm::dot(axis, glm::cross(from, to));
  // A side of 0, as for parallel or opposite vectors or an axis in their plane, keeps the angle
  // positive.
  return side < 0.0f ? -angle : angle;
}

Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
  Vector3 delta = target - current;
  float distance = glm::length(delta);
  // The zero test guards the division below. A negative maxDistance skips the arrival test and
  // moves current away from target.
  if (distance == 0.0f || (maxDistance >= 0.0f && distance <= maxDistance)) return target;
  return current + delta / distance * maxDistance;
}

Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistance) {
  Vector2 delta = target - current;
  float distance = glm::length(delta);
  if (distance == 0.0f || (maxDistance >= 0.0f && distance <= maxDistance)) return target;
  return current + delta / distance * maxDistance;
}

Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }

Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }

Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime,
                   float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  if (deltaTime <= 0.0f) return current;
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  Vector3 originalTarget = target;
  // Shortened as a whole vector, which keeps its direction; target is then drawn in to match,
  // while originalTarget stays for the overshoot test.
  Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
  target = current - change;
  Vector3 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  Vector3 output = target + (change + temp) * decay;
  // Past the target along the original direction: stop there instead of oscillating.
  if (glm::dot(originalTarget - current, output - originalTarget) > 0.0f) {
    output = originalTarget;
    velocity = (output - originalTarget) / deltaTime;
  }
  return output;
}

Vector3 ClampMagnitude(Vector3 v, float maxLength) {
  float length = glm::length(v);
  if (length <= maxLength || length == 0.0f) return v;
  return v / length * maxLength;
}

Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
  float squared = glm::dot(planeNormal, planeNormal);
  if (squared < 1e-15f) return v;
  // Dividing by the squared length lets planeNormal have a length other than 1: v (1, 2, 0) with
  // normal (0, 2, 0) gives (1, 0, 0).
  return v - planeNormal * (glm::dot(v, planeNormal) / squared);
}

bool Approximately(Vector3 a, Vector3 b) {
  Vector3 d = a - b;
  return glm::dot(d, d) < 1e-10f;
}

}  // namespace Engine::Vectors
