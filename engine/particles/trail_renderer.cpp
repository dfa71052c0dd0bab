#include "engine/particles/trail_renderer.h"

#include <algorithm>

#include "engine/time/time.h"

namespace Engine {

void TrailRenderer::AddPosition(glm::vec3 position) { points_.push_back({position, Time::TimeSinceStart()}); }

void TrailRenderer::LateUpdate() {
  const float now = Time::TimeSinceStart();
  std::erase_if(points_, [&](const Point& p) { return now - p.timeCreated > time; });
  if (!emitting) return;
  const glm::vec3 position = Transform().Position();
  if (points_.empty() || glm::distance(points_.back().position, position) >= minVertexDistance) {
    points_.push_back({position, now});
  }
}

}  // namespace Engine
