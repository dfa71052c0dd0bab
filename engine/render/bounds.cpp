/*
 * Refits a box to its transformed corners; a rotation can grow it, but the result stays
 * axis-aligned.
 */
#include "engine/render/bounds.h"

namespace Engine {

Bounds Bounds::Transformed(const glm::mat4& matrix) const {
  const glm::vec3 lo = Min();
  const glm::vec3 hi = Max();
  glm::vec3 outMin(0.0f);
  glm::vec3 outMax(0.0f);
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec3 p((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z);
    const glm::vec3 q = glm::vec3(matrix * glm::vec4(p, 1.0f));
    // The first corner seeds both ends; starting from zero would pull the origin in.
    outMin = corner == 0 ? q : glm::min(outMin, q);
    outMax = corner == 0 ? q : glm::max(outMax, q);
  }
  return FromMinMax(outMin, outMax);
}

}  // namespace Engine
