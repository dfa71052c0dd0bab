#pragma once

#include "engine/physics/collider.h"

namespace Engine {

class BoxCollider : public Collider {
 public:
  BoxCollider() = default;
  BoxCollider(const BoxCollider& other) = default;

  glm::vec3 Size() const { return size_; }
  // Negative sizes are taken as their magnitude.
  void SetSize(glm::vec3 size);

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(glm::vec3 scale) const override;

 private:
  glm::vec3 size_{1.0f};
};

}  // namespace Engine
