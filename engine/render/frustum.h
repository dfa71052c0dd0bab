#pragma once

#include <array>

#include <glm/glm.hpp>

#include "engine/render/bounds.h"

namespace Engine {

// The volume a view sees, as six planes, for leaving out what cannot show.
class Frustum {
 public:
  // From a projection times view matrix with depth in -1..1, as the cameras make them.
  static Frustum FromViewProjection(const glm::mat4& viewProjection);

  // False only when the box lies wholly outside one plane; a box near a corner may pass though
  // unseen, which costs a draw and nothing else.
  bool Intersects(const Bounds& bounds) const;

 private:
  std::array<glm::vec4, 6> planes_{};  // xyz inward normal, w offset
};

}  // namespace Engine
