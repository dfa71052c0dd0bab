/*
 * Stores the radius as an absolute value, calls ShapeChanged after each change, and builds a
 * Bullet sphere from radius and scale.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_state.h"

namespace Engine {

void SphereCollider::SetRadius(float radius) {
  radius_ = std::abs(radius);
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(glm::vec3 scale) const {
  return std::make_unique<btSphereShape>(radius_ * std::max({scale.x, scale.y, scale.z}));
}

}  // namespace Engine
