/*
 * Enters the collider into the current physics world on enable and removes it on disable. In
 * between, a change of trigger flag, centre or material marks its shape dirty there.
 */
#include "engine/physics/collider.h"

#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_object.h"

namespace Engine {

// The registration flag and record pointer are left at their defaults, so a copy does not claim
// the original's place in the world.
Collider::Collider(const Collider& other)
    : Behaviour(other), center_(other.center_), material_(other.material_), isTrigger_(other.isTrigger_) {}

void Collider::SetIsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::SetCenter(glm::vec3 center) {
  if (center == center_) return;
  center_ = center;
  ShapeChanged();
}

void Collider::SetMaterial(PhysicMaterial material) {
  material_ = material;
  ShapeChanged();
}

Rigidbody* Collider::AttachedRigidbody() const { return GameObject().GetComponentInParent<Rigidbody>(); }

void Collider::OnEnable() { PhysicsWorld::Current().Add(*this); }

void Collider::OnDisable() {
  if (auto* physics = PhysicsWorld::TryCurrent()) physics->Remove(*this);
  registered_ = false;
  record_ = nullptr;
}

void Collider::ShapeChanged() {
  if (!registered_) return;
  if (auto* physics = PhysicsWorld::TryCurrent()) physics->MarkShapeDirty(*this);
}

}  // namespace Engine
