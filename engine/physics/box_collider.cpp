/*
 * Keeps a box size and builds the matching Bullet shape from it.
 */
#include "engine/physics/box_collider.h"

#include "engine/physics/bullet_state.h"

namespace Engine {

void BoxCollider::SetSize(glm::vec3 size) {
  size_ = glm::abs(size);
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(glm::vec3 scale) const {
  // btBoxShape takes half extents: size 2 at scale 3 gives 3.
  return std::make_unique<btBoxShape>(ToBullet(size_ * scale * 0.5f));
}

}  // namespace Engine
