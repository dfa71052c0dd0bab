#pragma once

#include <vector>

#include <glm/glm.hpp>

#include <memory>

#include "engine/math/color.h"
#include "engine/render/bounds.h"
#include "engine/scene/behaviour.h"

namespace Engine {

class Material;

// A ribbon left behind a moving object, kept as data: a point is added each frame the object has
// moved at least minVertexDistance from the newest point, and points older than `time` seconds
// (scaled) fall away.
class TrailRenderer final : public Behaviour {
 public:
  struct Point {
    glm::vec3 position{0.0f};
    float timeCreated = 0.0f;
  };

  float time = 5.0f;
  float minVertexDistance = 0.1f;
  float startWidth = 1.0f;
  float endWidth = 1.0f;
  Color startColor = Color::White();
  Color endColor = Color::White();
  bool emitting = true;
  // Drawn with the material's main texture stretched along the trail, times its "_TintColor" or
  // "_Color"; none draws plain colours.
  std::shared_ptr<Material> material;

  int PositionCount() const { return static_cast<int>(points_.size()); }
  glm::vec3 GetPosition(int index) const { return points_.at(static_cast<std::size_t>(index)).position; }
  const std::vector<Point>& Points() const { return points_; }
  // Adds a point now, whatever the distance rule says.
  void AddPosition(glm::vec3 position);
  void Clear() { points_.clear(); }
  // The box around the points; empty at the object when there are none.
  Bounds WorldBounds() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  std::vector<Point> points_;
};

}  // namespace Engine
