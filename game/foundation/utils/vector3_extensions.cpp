/*
 * Converts, blends and tests vectors component by component, leaving scalar rounding and smoothing
 * to MathExtension. The integer conversions differ in where a fraction goes: nearest, toward zero
 * or up.
 */
#include "game/foundation/utils/vector3_extensions.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/math/vector.h"
#include "game/foundation/utils/math_extension.h"

namespace Utils {

float Vector3Extensions::DistanceToLine(glm::vec3 point, const Engine::Ray& ray) {
  // The cross product's length is the offset's part at right angles to the ray, so points behind
  // the origin are measured to the extended line too.
  return glm::length(glm::cross(ray.direction, point - ray.origin));
}

glm::ivec2 Vector3Extensions::ToVector2Int(glm::vec3 value) {
  return {MathExtension::RoundToInt(value.x), MathExtension::RoundToInt(value.y)};
}

glm::ivec3 Vector3Extensions::ToVector3Int(glm::vec3 value) {
  // The cast cuts toward zero: 1.9 gives 1 and -1.9 gives -1.
  return {static_cast<int>(value.x), static_cast<int>(value.y), static_cast<int>(value.z)};
}

glm::ivec3 Vector3Extensions::ToClosestVector3Int(glm::vec3 value) {
  return {MathExtension::RoundToInt(value.x), MathExtension::RoundToInt(value.y), MathExtension::RoundToInt(value.z)};
}

glm::ivec3 Vector3Extensions::CeilToVector3Int(glm::vec3 value) {
  return {static_cast<int>(std::ceil(value.x)), static_cast<int>(std::ceil(value.y)),
          static_cast<int>(std::ceil(value.z))};
}

glm::vec3 Vector3Extensions::SmoothStep(glm::vec3 from, glm::vec3 to, float t) {
  return {MathExtension::SmoothStep(from.x, to.x, t), MathExtension::SmoothStep(from.y, to.y, t),
          MathExtension::SmoothStep(from.z, to.z, t)};
}

glm::vec3 Vector3Extensions::SmoothStepAngle(glm::vec3 from, glm::vec3 to, float t) {
  return {MathExtension::SmoothStepAngle(from.x, to.x, t), MathExtension::SmoothStepAngle(from.y, to.y, t),
          MathExtension::SmoothStepAngle(from.z, to.z, t)};
}

glm::vec3 Vector3Utils::NormalizeApproximately(glm::vec3 value, float approx) {
  // Small components go before normalizing, so slight drift does not tilt the direction: with
  // approx 0.01, (0.001, 2, 0) becomes (0, 1, 0).
  for (int i = 0; i < 3; ++i) {
    if (std::abs(value[i]) < approx) value[i] = 0.0f;
  }
  return Engine::Vectors::Normalized(value);
}

bool Vector3Utils::IsNaN(glm::vec3 value) {
  return std::isnan(value.x) || std::isnan(value.y) || std::isnan(value.z);
}

glm::ivec3 GridExtensions::WorldToClosestCell(const GridCells& grid, glm::vec3 worldPosition) {
  // Size 1 and gap 0.5 give a pitch of 1.5, so x = 4.4 lands in cell 3. Each axis of the pitch
  // must be non-zero.
  const glm::vec3 pitch = grid.cellSize + grid.cellGap;
  return Vector3Extensions::ToClosestVector3Int(worldPosition / pitch);
}

}  // namespace Utils
