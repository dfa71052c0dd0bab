#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/physics/physic_material.h"
#include "engine/scene/behaviour.h"

class btCollisionShape;

namespace Engine {

class Rigidbody;
struct ColliderRecord;

// A volume that takes part in physics. On an object with a Rigidbody (or under one) it is part of
// that body; without one it is a static collider that still moves when code moves its Transform.
// A trigger reports overlaps through OnTrigger* and pushes nothing. Disabling it or deactivating its
// object takes it out of the world.
class Collider : public Behaviour {
 public:
  bool IsTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  // Offset of the shape in the object's local frame (scaled with the object).
  glm::vec3 Center() const { return center_; }
  void SetCenter(glm::vec3 center);
  const PhysicMaterial& Material() const { return material_; }
  void SetMaterial(PhysicMaterial material);

  // The enabled rigid body this collider belongs to: the nearest one on this object or above it.
  Rigidbody* AttachedRigidbody() const;

 protected:
  Collider() = default;
  Collider(const Collider& other);

  void OnEnable() override;
  void OnDisable() override;

  // The shape in the collider's own frame (centre not applied) for the object's world scale; null
  // when there is nothing to build (the error is logged).
  virtual std::unique_ptr<btCollisionShape> BuildShape(glm::vec3 scale) const = 0;
  // Size or geometry changed: the shape is rebuilt before the next step or query.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  friend class ContactTracker;
  friend class WheelSolver;

  glm::vec3 center_{0.0f};
  PhysicMaterial material_;
  bool isTrigger_ = false;
  bool registered_ = false;
  ColliderRecord* record_ = nullptr;  // owned by the physics world while the collider is in it
};

}  // namespace Engine
