/*
 * Stores a polyline and answers questions about it point by point, registering itself with the
 * current RenderRegistry while enabled. Widths and colours come from a point's fraction along the
 * list, so they depend on the index and not on distance. Bounds are built from world positions,
 * whichever space the points are kept in.
 */
#include "engine/particles/line_renderer.h"

#include "engine/core/console.h"
#include "engine/math/mathf.h"
#include "engine/render/render_registry.h"

namespace Engine {

void LineRenderer::OnEnable() {
  auto& registry = RenderRegistry::Current();
  registry.Add(registry.lines, this);
}

void LineRenderer::OnDisable() {
  auto& registry = RenderRegistry::Current();
  registry.Remove(registry.lines, this);
}

void LineRenderer::SetPosition(int index, glm::vec3 position) {
  if (index < 0 || index >= PositionCount()) {
    Console::Error("Line point " + std::to_string(index) + " is outside the " + std::to_string(PositionCount()) +
                   " points of the line", this);
    return;
  }
  positions_[static_cast<std::size_t>(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= PositionCount()) return glm::vec3(0.0f);
  return positions_[static_cast<std::size_t>(index)];
}

float LineRenderer::Along(int index) const {
  // With five points, index 1 gives 1 / 4 = 0.25; a single point counts as the start, which avoids
  // dividing by zero.
  return PositionCount() > 1 ? static_cast<float>(index) / static_cast<float>(PositionCount() - 1) : 0.0f;
}

float LineRenderer::WidthAt(int index) const { return Mathf::Lerp(startWidth, endWidth, Along(index)); }
Color LineRenderer::ColorAt(int index) const { return Color::Lerp(startColor, endColor, Along(index)); }

glm::vec3 LineRenderer::WorldPosition(int index) const {
  const glm::vec3 p = GetPosition(index);
  return useWorldSpace ? p : Transform().TransformPoint(p);
}

Bounds LineRenderer::WorldBounds() const {
  if (positions_.empty()) return {Transform().Position(), glm::vec3(0.0f)};
  // Starting from the first point keeps the world origin out of the box.
  Bounds bounds{WorldPosition(0), glm::vec3(0.0f)};
  for (int i = 1; i < PositionCount(); ++i) bounds.Encapsulate(WorldPosition(i));
  // Half the wider end is added on every axis, since the line may run in any direction.
  const float half = std::max(startWidth, endWidth) * 0.5f;
  bounds.extents += glm::vec3(half);
  return bounds;
}

}  // namespace Engine
