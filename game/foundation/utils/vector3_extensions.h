/*
 * Collects stateless vector helpers, grouped by the type they take, plus a plain grid layout for
 * turning world positions into cells. Float vectors become integers by a named rounding, and
 * integer vectors turn back into floats directly.
 */
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/ray.h"

namespace Utils {

class Vector3Extensions {
 public:
  // The true distance only when the ray's direction has unit length.
  static float DistanceToLine(glm::vec3 point, const Engine::Ray& ray);
  // Rounds x and y to the nearest and drops z, whereas ToVector3Int truncates: 1.9 becomes 2 here
  // and 1 there.
  static glm::ivec2 ToVector2Int(glm::vec3 value);
  static glm::ivec3 ToVector3Int(glm::vec3 value);
  static glm::ivec3 ToClosestVector3Int(glm::vec3 value);
  static glm::ivec3 CeilToVector3Int(glm::vec3 value);
  static glm::vec3 SmoothStep(glm::vec3 from, glm::vec3 to, float t);
  // Each axis is blended as an angle of its own.
  static glm::vec3 SmoothStepAngle(glm::vec3 from, glm::vec3 to, float t);
};

class Vector2IntExtensions {
 public:
  static glm::vec3 ToVector3(glm::ivec2 value) { return {value.x, value.y, 0.0f}; }
  static glm::vec2 ToVector2(glm::ivec2 value) { return {value.x, value.y}; }
};

class Vector3IntExtensions {
 public:
  static glm::vec3 ToVector3(glm::ivec3 value) { return {value.x, value.y, value.z}; }
  static glm::vec2 ToVector2(glm::ivec3 value) { return {value.x, value.y}; }
};

class Vector3Utils {
 public:
  static glm::vec3 NormalizeApproximately(glm::vec3 value, float approx);
  static bool IsNaN(glm::vec3 value);
};

// The cell layout of a grid: cells of `cellSize` with `cellGap` between them.
struct GridCells {
  glm::vec3 cellSize{1.0f};
  // Added to the size to get the step between cells, so 0 makes them touch.
  glm::vec3 cellGap{0.0f};
};

class GridExtensions {
 public:
  static glm::ivec3 WorldToClosestCell(const GridCells& grid, glm::vec3 worldPosition);
};

}  // namespace Utils
