#include "engine/physics/rigidbody.h"

#include <cmath>
#include <string>

#include "engine/core/console.h"
#include "engine/physics/bullet_state.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene_object.h"

namespace Engine {

namespace {

constexpr std::string_view kBadMassMessage = "Rigidbody: mass must be above zero; kept ";

btRigidBody* BodyOf(const BodyRecord* record) { return record != nullptr ? record->body.get() : nullptr; }

// World inertia times an angular acceleration: the torque that gives it whatever the body's shape.
btVector3 InertiaTimes(const btRigidBody& body, const btVector3& angular) {
  const btMatrix3x3& basis = body.getWorldTransform().getBasis();
  const btVector3 local = basis.transpose() * angular;
  const btVector3 inverse = body.getInvInertiaDiagLocal();
  const btVector3 scaled(inverse.x() > 0 ? local.x() / inverse.x() : 0.0f,
                         inverse.y() > 0 ? local.y() / inverse.y() : 0.0f,
                         inverse.z() > 0 ? local.z() / inverse.z() : 0.0f);
  return basis * scaled;
}

}  // namespace

Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass_(other.mass_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      useGravity_(other.useGravity_),
      isKinematic_(other.isKinematic_),
      constraints_(other.constraints_),
      centerOfMass_(other.centerOfMass_),
      velocity_(other.Velocity()),
      angularVelocity_(other.AngularVelocity()) {}

void Rigidbody::OnEnable() { PhysicsWorld::Current().Add(*this); }

void Rigidbody::OnDisable() {
  if (auto* physics = PhysicsWorld::TryCurrent()) physics->Remove(*this);
  record_ = nullptr;
}

void Rigidbody::SetMass(float mass) {
  if (!(mass > 0.0f) || !std::isfinite(mass)) {
    Console::Error(std::string(kBadMassMessage) + std::to_string(mass_), this);
    return;
  }
  const float previous = mass_;
  mass_ = mass;
  // Impulses given in the same frame must already see the new mass; inertia scales with it.
  if (btRigidBody* body = BodyOf(record_); body != nullptr && !isKinematic_) {
    const btVector3 inverse = body->getInvInertiaDiagLocal();
    const float ratio = mass / previous;
    const btVector3 inertia(inverse.x() > 0 ? ratio / inverse.x() : 0.0f, inverse.y() > 0 ? ratio / inverse.y() : 0.0f,
                            inverse.z() > 0 ? ratio / inverse.z() : 0.0f);
    body->setMassProps(mass, inertia);
    body->updateInertiaTensor();
  }
  if (record_ != nullptr) record_->dirty = true;
}

void Rigidbody::SetDrag(float drag) { drag_ = std::max(0.0f, drag); }

void Rigidbody::SetAngularDrag(float drag) { angularDrag_ = std::max(0.0f, drag); }

void Rigidbody::SetUseGravity(bool use) {
  useGravity_ = use;
  WakeUp();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  if (record_ != nullptr) record_->dirty = true;
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) { constraints_ = constraints; }

void Rigidbody::SetCenterOfMass(glm::vec3 local) {
  centerOfMass_ = local;
  if (record_ != nullptr) record_->dirty = true;
}

glm::vec3 Rigidbody::WorldCenterOfMass() const { return Position() + Rotation() * centerOfMass_; }

glm::vec3 Rigidbody::Velocity() const {
  const btRigidBody* body = BodyOf(record_);
  return body != nullptr ? FromBullet(body->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(glm::vec3 velocity) {
  velocity_ = velocity;
  if (btRigidBody* body = BodyOf(record_)) {
    body->setLinearVelocity(ToBullet(velocity));
    body->activate(true);
  }
}

glm::vec3 Rigidbody::AngularVelocity() const {
  const btRigidBody* body = BodyOf(record_);
  return body != nullptr ? FromBullet(body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(glm::vec3 radiansPerSecond) {
  angularVelocity_ = radiansPerSecond;
  if (btRigidBody* body = BodyOf(record_)) {
    body->setAngularVelocity(ToBullet(radiansPerSecond));
    body->activate(true);
  }
}

glm::vec3 Rigidbody::GetPointVelocity(glm::vec3 worldPoint) const {
  return Velocity() + glm::cross(AngularVelocity(), worldPoint - WorldCenterOfMass());
}

void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
  btRigidBody* body = BodyOf(record_);
  if (body == nullptr || isKinematic_) return;
  const btVector3 value = ToBullet(force);
  switch (mode) {
    case ForceMode::Force: body->applyCentralForce(value); break;
    case ForceMode::Acceleration: body->applyCentralForce(value * mass_); break;
    case ForceMode::Impulse: body->applyCentralImpulse(value); break;
    case ForceMode::VelocityChange: body->applyCentralImpulse(value * mass_); break;
  }
  body->activate(true);
}

void Rigidbody::AddRelativeForce(glm::vec3 localForce, ForceMode mode) { AddForce(Rotation() * localForce, mode); }

void Rigidbody::AddForceAtPosition(glm::vec3 force, glm::vec3 worldPoint, ForceMode mode) {
  btRigidBody* body = BodyOf(record_);
  if (body == nullptr || isKinematic_) return;
  const btVector3 value = ToBullet(force);
  const btVector3 arm = ToBullet(worldPoint - WorldCenterOfMass());
  switch (mode) {
    case ForceMode::Force: body->applyForce(value, arm); break;
    case ForceMode::Acceleration: body->applyForce(value * mass_, arm); break;
    case ForceMode::Impulse: body->applyImpulse(value, arm); break;
    case ForceMode::VelocityChange: body->applyImpulse(value * mass_, arm); break;
  }
  body->activate(true);
}

void Rigidbody::AddTorque(glm::vec3 torque, ForceMode mode) {
  btRigidBody* body = BodyOf(record_);
  if (body == nullptr || isKinematic_) return;
  const btVector3 value = ToBullet(torque);
  switch (mode) {
    case ForceMode::Force: body->applyTorque(value); break;
    case ForceMode::Acceleration: body->applyTorque(InertiaTimes(*body, value)); break;
    case ForceMode::Impulse: body->applyTorqueImpulse(value); break;
    case ForceMode::VelocityChange: body->applyTorqueImpulse(InertiaTimes(*body, value)); break;
  }
  body->activate(true);
}

void Rigidbody::AddExplosionForce(float force, glm::vec3 centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
  const glm::vec3 target = WorldCenterOfMass();
  const float distance = glm::length(target - centre);
  if (radius > 0.0f && distance > radius) return;
  const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
  glm::vec3 away = target - (centre - glm::vec3(0.0f, upwardsModifier, 0.0f));
  away = glm::length(away) > 0.0f ? glm::normalize(away) : glm::vec3(0.0f, 1.0f, 0.0f);
  AddForce(away * force * falloff, mode);
}

glm::vec3 Rigidbody::Position() const {
  if (const btRigidBody* body = BodyOf(record_)) {
    const btTransform& pose = body->getWorldTransform();
    return FromBullet(pose.getOrigin()) - FromBullet(pose.getRotation()) * centerOfMass_;
  }
  return Transform().Position();
}

glm::quat Rigidbody::Rotation() const {
  if (const btRigidBody* body = BodyOf(record_)) return FromBullet(body->getWorldTransform().getRotation());
  return Transform().Rotation();
}

void Rigidbody::MovePosition(glm::vec3 position) {
  if (record_ == nullptr) {
    Transform().SetPosition(position);
    return;
  }
  record_->movePosition = position;
}

void Rigidbody::MoveRotation(glm::quat rotation) {
  if (record_ == nullptr) {
    Transform().SetRotation(rotation);
    return;
  }
  record_->moveRotation = glm::normalize(rotation);
}

void Rigidbody::Sleep() {
  btRigidBody* body = BodyOf(record_);
  if (body == nullptr || isKinematic_) return;
  body->setLinearVelocity(btVector3(0, 0, 0));
  body->setAngularVelocity(btVector3(0, 0, 0));
  body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (btRigidBody* body = BodyOf(record_)) body->activate(true);
}

bool Rigidbody::IsSleeping() const {
  const btRigidBody* body = BodyOf(record_);
  return body != nullptr && !body->isActive();
}

}  // namespace Engine
