#include "engine/render/frustum.h"

#include <cmath>

namespace Engine {

Frustum Frustum::FromViewProjection(const glm::mat4& m) {
  // Each plane is a sum or difference of the matrix's last row with another (Gribb and Hartmann).
  const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
  Frustum frustum;
  frustum.planes_ = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
  for (auto& plane : frustum.planes_) {
    const float length = glm::length(glm::vec3(plane));
    if (length > 0.0f) plane /= length;
  }
  return frustum;
}

bool Frustum::Intersects(const Bounds& bounds) const {
  for (const auto& plane : planes_) {
    const glm::vec3 normal(plane);
    // The box's reach along the normal: the corner furthest inside decides.
    const float reach = glm::dot(glm::abs(normal), bounds.extents);
    if (glm::dot(normal, bounds.center) + plane.w + reach < 0.0f) return false;
  }
  return true;
}

}  // namespace Engine
