/*
 * Stateless helpers for percentages, easing between values and angles, and simple point geometry.
 */
#include "game/foundation/utils/math_extension.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace Utils {
namespace {
// The degree-to-radian factor written out to the precision the circle helper has always used.
constexpr float kDegreesToRadians = 0.017453292f;
}  // namespace

float MathExtension::GetPercent(float complete, float total) { return complete * 100.0f / total; }

float MathExtension::GetPercent01Unclamped(float complete, float total) { return complete / total; }

float MathExtension::GetPercent01Clameped(float complete, float total) {
  return Engine::Mathf::Clamp01(complete / total);
}

glm::vec3 MathExtension::CubicBezier(glm::vec3 start, glm::vec3 control, glm::vec3 end, float t) {
  const float u = 1.0f - t;
  // The three weights add up to 1: at t = 0.5 they are 0.25, 0.5 and 0.25.
  return u * u * start + 2.0f * t * u * control + t * t * end;
}

float MathExtension::SmoothStep(float from, float to, float t) {
  t = Engine::Mathf::Clamp01(t);
  // This cubic is flat at both ends; t = 0.25 becomes 0.1875 - 0.03125 = 0.15625.
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

float MathExtension::SmoothStepAngle(float from, float to, float t) {
  // The result is not wrapped: 350 to 10 has a delta of 20, so halfway returns 360.
  return SmoothStep(from, from + Engine::Mathf::DeltaAngle(from, to), t);
}

glm::vec3 MathExtension::CenterOfVectors(std::span<const glm::vec3> points) {
  // Returning the origin here avoids dividing by a zero count.
  if (points.empty()) return glm::vec3(0.0f);
  glm::vec3 sum(0.0f);
  for (const auto& point : points) sum += point;
  return sum / static_cast<float>(points.size());
}

glm::vec3 MathExtension::PointOnCircle(glm::vec3 centre, float radius, float percent) {
  // percent is a share of the full turn, so 0.25 means 90 degrees, which lands at centre.x +
  // radius.
  const float angle = percent * 360.0f * kDegreesToRadians;
  return {centre.x + std::sin(angle) * radius, centre.y, centre.z + std::cos(angle) * radius};
}

int MathExtension::RoundToInt(float value) { return static_cast<int>(std::nearbyint(value)); }

}  // namespace Utils
