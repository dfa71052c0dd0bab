#pragma once

#include <glm/glm.hpp>

namespace Engine {

// An axis-aligned box by centre and half size.
struct Bounds {
  glm::vec3 center{0.0f};
  glm::vec3 extents{0.0f};

  static Bounds FromMinMax(glm::vec3 min, glm::vec3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }

  glm::vec3 Size() const { return extents * 2.0f; }
  glm::vec3 Min() const { return center - extents; }
  glm::vec3 Max() const { return center + extents; }
  bool Contains(glm::vec3 point) const {
    return glm::all(glm::greaterThanEqual(point, Min())) && glm::all(glm::lessThanEqual(point, Max()));
  }
  void Encapsulate(glm::vec3 point) { *this = FromMinMax(glm::min(Min(), point), glm::max(Max(), point)); }
  // The box around this one carried through the matrix (all eight corners), as world bounds are.
  Bounds Transformed(const glm::mat4& matrix) const;

  friend bool operator==(const Bounds&, const Bounds&) = default;
};

}  // namespace Engine
