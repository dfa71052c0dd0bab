/*
 * Records where a moving object has been as timestamped world positions, and is registered for
 * rendering while enabled. LateUpdate first drops expired points and then may add the current
 * position.
 */
#include "engine/particles/trail_renderer.h"

#include <algorithm>

#include "engine/render/render_registry.h"
#include "engine/time/time.h"

namespace Engine {

void TrailRenderer::OnEnable() {
  auto& registry = RenderRegistry::Current();
  registry.Add(registry.trails, this);
}

void TrailRenderer::OnDisable() {
  auto& registry = RenderRegistry::Current();
  registry.Remove(registry.trails, this);
}

void TrailRenderer::AddPosition(glm::vec3 position) { points_.push_back({position, Time::TimeSinceStart()}); }

void TrailRenderer::LateUpdate() {
  const float now = Time::TimeSinceStart();
  // Expiry runs before the emitting check, so a trail that has stopped emitting still fades away.
  std::erase_if(points_, [&](const Point& p) { return now - p.timeCreated > time; });
  if (!emitting) return;
  const glm::vec3 position = Transform().Position();
  // The empty test must come first because back() needs a point; it also restarts the trail of an
  // object at rest once its points expire.
  if (points_.empty() || glm::distance(points_.back().position, position) >= minVertexDistance) {
    points_.push_back({position, now});
  }
}

Bounds TrailRenderer::WorldBounds() const {
  if (points_.empty()) return {Transform().Position(), glm::vec3(0.0f)};
  Bounds bounds{points_.front().position, glm::vec3(0.0f)};
  for (const auto& point : points_) bounds.Encapsulate(point.position);
  const float half = std::max(startWidth, endWidth) * 0.5f;
  bounds.extents += glm::vec3(half);
  return bounds;
}

}  // namespace Engine
