#pragma once

#include <span>
#include <vector>

#include <glm/glm.hpp>

#include <memory>

#include "engine/math/color.h"
#include "engine/render/bounds.h"
#include "engine/scene/behaviour.h"

namespace Engine {

class Material;

// A polyline kept as data: its points (world space, or the object's local space), with widths and
// colours interpolated from start to end along it.
class LineRenderer final : public Behaviour {
 public:
  bool useWorldSpace = true;
  bool loop = false;
  float startWidth = 1.0f;
  float endWidth = 1.0f;
  Color startColor = Color::White();
  Color endColor = Color::White();
  // Drawn with the material's main texture stretched along the line, times its "_TintColor" or
  // "_Color"; none draws plain colours.
  std::shared_ptr<Material> material;

  int PositionCount() const { return static_cast<int>(positions_.size()); }
  // Growing keeps the points there are and adds points at the origin; shrinking drops the last.
  void SetPositionCount(int count) { positions_.resize(static_cast<std::size_t>(count < 0 ? 0 : count)); }
  void SetPositions(std::span<const glm::vec3> positions) { positions_.assign(positions.begin(), positions.end()); }
  // An index outside the points is refused with an error log.
  void SetPosition(int index, glm::vec3 position);
  glm::vec3 GetPosition(int index) const;
  const std::vector<glm::vec3>& Positions() const { return positions_; }
  // Width and colour at a point: t = index / (count - 1).
  float WidthAt(int index) const;
  Color ColorAt(int index) const;
  // A point in world space, whatever useWorldSpace says.
  glm::vec3 WorldPosition(int index) const;
  // The box around the points in world space; empty at the object when there are none.
  Bounds WorldBounds() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float Along(int index) const;
  std::vector<glm::vec3> positions_;
};

}  // namespace Engine
