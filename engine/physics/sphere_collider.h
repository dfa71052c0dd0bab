#pragma once

#include "engine/physics/collider.h"

namespace Engine {

// A sphere; a non-uniform scale takes its largest axis.
class SphereCollider : public Collider {
 public:
  SphereCollider() = default;
  SphereCollider(const SphereCollider& other) = default;

  float Radius() const { return radius_; }
  void SetRadius(float radius);

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(glm::vec3 scale) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace Engine
