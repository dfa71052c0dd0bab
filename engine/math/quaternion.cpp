#include "engine/math/quaternion.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include "engine/math/mathf.h"

namespace Engine {

namespace {
// Within this of a whole turn an angle reads as 0, so yaw 0 never comes back as 359.99997.
constexpr float kFullTurnSnap = 1e-4f;
// Past this |sin(pitch)| the pitch is taken as +-90 and roll folds into yaw.
constexpr float kGimbalLimit = 0.99999f;

float ToPositiveDegrees(float radians) {
  float degrees = Mathf::Repeat(radians * Mathf::Rad2Deg, 360.0f);
  return degrees > 360.0f - kFullTurnSnap ? 0.0f : degrees;
}

Quat Normalize(Quat q) {
  float length = glm::length(q);
  return length > 0.0f ? q / length : Quaternion::Identity();
}
}  // namespace

Quat Quaternion::Euler(float x, float y, float z) {
  return AngleAxis(y, Vectors::Up) * AngleAxis(x, Vectors::Right) * AngleAxis(z, Vectors::Forward);
}

Vector3 Quaternion::EulerAngles(Quat rotation) {
  // With M = Ry * Rx * Rz: m12 = -sin x, m02 / m22 = tan y, m10 / m11 = tan z (row, column).
  glm::mat3 m = glm::mat3_cast(Normalize(rotation));
  auto at = [&m](int row, int column) { return m[column][row]; };  // glm stores columns
  float sinPitch = -at(1, 2);
  float x, y, z;
  if (std::fabs(sinPitch) < kGimbalLimit) {
    x = std::asin(Mathf::Clamp(sinPitch, -1.0f, 1.0f));
    y = std::atan2(at(0, 2), at(2, 2));
    z = std::atan2(at(1, 0), at(1, 1));
  } else {
    x = sinPitch > 0.0f ? Mathf::PI / 2.0f : -Mathf::PI / 2.0f;
    z = 0.0f;
    // Row 0 is (cos(y - z), sin(y - z), 0) at +90 and (cos(y + z), -sin(y + z), 0) at -90.
    y = sinPitch > 0.0f ? std::atan2(at(0, 1), at(0, 0)) : std::atan2(-at(0, 1), at(0, 0));
  }
  return {ToPositiveDegrees(x), ToPositiveDegrees(y), ToPositiveDegrees(z)};
}

Quat Quaternion::AngleAxis(float degrees, Vector3 axis) {
  Vector3 unit = Vectors::Normalized(axis);
  if (unit == Vectors::Zero) return Identity();
  return glm::angleAxis(degrees * Mathf::Deg2Rad, unit);
}

Quat Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 z = Vectors::Normalized(forward);
  if (z == Vectors::Zero) return Identity();
  Vector3 x = Vectors::Normalized(glm::cross(up, z));
  if (x == Vectors::Zero) return FromToRotation(Vectors::Forward, z);
  Vector3 y = glm::cross(z, x);
  return Normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

Quat Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  Vector3 a = Vectors::Normalized(from);
  Vector3 b = Vectors::Normalized(to);
  if (a == Vectors::Zero || b == Vectors::Zero) return Identity();
  float cosine = glm::dot(a, b);
  if (cosine < -0.999999f) {
    // Opposite vectors: any axis perpendicular to a will do; prefer one in the ground plane.
    Vector3 axis = Vectors::Normalized(glm::cross(Vectors::Up, a));
    if (axis == Vectors::Zero) axis = Vectors::Normalized(glm::cross(Vectors::Right, a));
    return glm::angleAxis(Mathf::PI, axis);
  }
  Vector3 axis = glm::cross(a, b);
  return Normalize(Quat(1.0f + cosine, axis.x, axis.y, axis.z));
}

float Quaternion::Angle(Quat a, Quat b) {
  float dot = std::min(std::fabs(glm::dot(Normalize(a), Normalize(b))), 1.0f);
  return dot > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(dot) * Mathf::Rad2Deg;
}

Quat Quaternion::Slerp(Quat a, Quat b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quat Quaternion::SlerpUnclamped(Quat a, Quat b, float t) {
  a = Normalize(a);
  b = Normalize(b);
  float cosine = glm::dot(a, b);
  if (cosine < 0.0f) {
    b = -b;
    cosine = -cosine;
  }
  if (cosine > 0.9995f) return Normalize(a + (b - a) * t);
  float angle = std::acos(cosine);
  float sine = std::sin(angle);
  return Normalize(a * (std::sin((1.0f - t) * angle) / sine) + b * (std::sin(t * angle) / sine));
}

Quat Quaternion::Lerp(Quat a, Quat b, float t) {
  t = Mathf::Clamp01(t);
  if (glm::dot(a, b) < 0.0f) b = -b;
  return Normalize(a * (1.0f - t) + b * t);
}

Quat Quaternion::RotateTowards(Quat from, Quat to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace Engine
