/*
 * Keeps a capsule's radius, height and axis in local units, drops the sign of the two lengths, and
 * marks the shape changed after each set. BuildShape applies the world scale and picks the Bullet
 * class for the axis.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_state.h"

namespace Engine {

void CapsuleCollider::SetRadius(float radius) {
  radius_ = std::abs(radius);
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = std::abs(height);
  ShapeChanged();
}

void CapsuleCollider::SetDirection(Axis direction) {
  direction_ = direction;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(glm::vec3 scale) const {
  const int axis = static_cast<int>(direction_);
  const float along = scale[axis];
  // The larger cross scale wins, as a capsule stays round. For Y with scale (2, 1, 3), radius 0.5
  // becomes 1.5, and height 2 leaves no straight part.
  const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  const float radius = radius_ * across;
  // Bullet's height is the straight part between the caps.
  const float straight = std::max(0.0f, height_ * along - 2.0f * radius);
  switch (direction_) {
    case Axis::X: return std::make_unique<btCapsuleShapeX>(radius, straight);
    case Axis::Y: return std::make_unique<btCapsuleShape>(radius, straight);
    case Axis::Z: return std::make_unique<btCapsuleShapeZ>(radius, straight);
  }
  return nullptr;
}

}  // namespace Engine
