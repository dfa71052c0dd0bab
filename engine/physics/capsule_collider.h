#pragma once

#include "engine/physics/collider.h"

namespace Engine {

// A capsule along one local axis; the height counts both caps, so a height below twice the radius
// is a sphere.
class CapsuleCollider : public Collider {
 public:
  enum class Axis { X = 0, Y = 1, Z = 2 };

  CapsuleCollider() = default;
  CapsuleCollider(const CapsuleCollider& other) = default;

  float Radius() const { return radius_; }
  void SetRadius(float radius);
  float Height() const { return height_; }
  void SetHeight(float height);
  Axis Direction() const { return direction_; }
  void SetDirection(Axis direction);

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(glm::vec3 scale) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  Axis direction_ = Axis::Y;
};

}  // namespace Engine
