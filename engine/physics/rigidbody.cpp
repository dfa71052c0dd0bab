/*
 * Gives game code its handle on one simulated body: settings, velocities, forces, poses and sleep.
 * While the component is enabled it shares a record with the physics world, and what code asks for
 * between steps is either written to the Bullet body at once or left in that record for the next
 * step. Settings that change how the body is built mark the record dirty. Velocity reads prefer a
 * waiting value, then the Bullet body, then the stored copy; pose reads use the Bullet body and
 * otherwise the Transform.
 */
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

// Null both when there is no record and when the record holds no Bullet body, so callers need one
// check for either case.
btRigidBody* BodyOf(const BodyRecord* record) { return record != nullptr ? record->body.get() : nullptr; }

}  // namespace

// Velocities go through the accessors, so the copy starts with the source's present motion and not
// the value last set by code. The record is not copied: two components must not share one, and the
// copy gets its own when it is enabled.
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
  // The physics world may already be gone at shutdown, hence TryCurrent. Clearing the record
  // afterwards sends later reads to the stored velocities and the Transform.
  if (auto* physics = PhysicsWorld::TryCurrent()) physics->Remove(*this);
  record_ = nullptr;
}

void Rigidbody::SetMass(float mass) {
  // Written as a negated comparison so that NaN, which fails every comparison, is refused too;
  // infinity needs the second test.
  if (!(mass > 0.0f) || !std::isfinite(mass)) {
    Console::Error(std::string(kBadMassMessage) + std::to_string(mass_), this);
    return;
  }
  if (mass == mass_) return;
  mass_ = mass;
  // Forces waiting for the step act with the mass the rebuilt body has then.
  if (record_ != nullptr) record_->dirty = true;
}

// Negative drag becomes zero, and so does NaN, because std::max keeps its first argument when the
// comparison fails.
void Rigidbody::SetDrag(float drag) { drag_ = std::max(0.0f, drag); }

void Rigidbody::SetAngularDrag(float drag) { angularDrag_ = std::max(0.0f, drag); }

void Rigidbody::SetUseGravity(bool use) {
  useGravity_ = use;
  // A sleeping body would not respond to the change until something else woke it.
  WakeUp();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  if (record_ != nullptr) record_->dirty = true;
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) { constraints_ = constraints; }

void Rigidbody::SetCenterOfMass(glm::vec3 local) {
  if (local == centerOfMass_) return;
  centerOfMass_ = local;
  if (record_ != nullptr) record_->dirty = true;
}

glm::vec3 Rigidbody::WorldCenterOfMass() const { return Position() + Rotation() * centerOfMass_; }

glm::vec3 Rigidbody::Velocity() const {
  if (record_ != nullptr && record_->pending.velocity) return *record_->pending.velocity;
  const btRigidBody* body = BodyOf(record_);
  return body != nullptr ? FromBullet(body->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(glm::vec3 velocity) {
  velocity_ = velocity;
  if (record_ == nullptr) return;
  // A second call before the step replaces the first, whereas forces add up. Clearing the sleep
  // flag lets this velocity override an earlier Sleep.
  record_->pending.velocity = velocity;
  record_->pending.any = true;
  record_->pending.sleep = false;
}

glm::vec3 Rigidbody::AngularVelocity() const {
  if (record_ != nullptr && record_->pending.angularVelocity) return *record_->pending.angularVelocity;
  const btRigidBody* body = BodyOf(record_);
  return body != nullptr ? FromBullet(body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(glm::vec3 radiansPerSecond) {
  angularVelocity_ = radiansPerSecond;
  if (record_ == nullptr) return;
  record_->pending.angularVelocity = radiansPerSecond;
  record_->pending.any = true;
  record_->pending.sleep = false;
}

glm::vec3 Rigidbody::GetPointVelocity(glm::vec3 worldPoint) const {
  // Turning adds the cross product of angular velocity and arm: at (0, 0, 2) rad/s, a point 1 m
  // along x from the centre of mass gains (0, 2, 0) m/s.
  return Velocity() + glm::cross(AngularVelocity(), worldPoint - WorldCenterOfMass());
}

// Asking for the pending motion already marks it as used and cancels a waiting Sleep, so call this
// only when about to add something.
PendingMotion* Rigidbody::PendingFor() {
  if (record_ == nullptr || isKinematic_) return nullptr;
  record_->pending.any = true;
  record_->pending.sleep = false;
  return &record_->pending;
}

void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
  PendingMotion* pending = PendingFor();
  if (pending == nullptr) return;
  switch (mode) {
    case ForceMode::Force: pending->force += force; break;
    case ForceMode::Acceleration: pending->acceleration += force; break;
    case ForceMode::Impulse: pending->impulse += force; break;
    case ForceMode::VelocityChange: pending->velocityChange += force; break;
  }
}

void Rigidbody::AddRelativeForce(glm::vec3 localForce, ForceMode mode) { AddForce(Rotation() * localForce, mode); }

void Rigidbody::AddForceAtPosition(glm::vec3 force, glm::vec3 worldPoint, ForceMode mode) {
  PendingMotion* pending = PendingFor();
  if (pending == nullptr) return;
  const glm::vec3 arm = worldPoint - WorldCenterOfMass();
  // A force of (0, 10, 0) with an arm of (1, 0, 0) gives a torque of (0, 0, 10). For the two modes
  // that ignore mass the result is kept per unit of mass, apart from the angular changes AddTorque
  // gathers.
  const glm::vec3 turn = glm::cross(arm, force);
  switch (mode) {
    case ForceMode::Force:
      pending->force += force;
      pending->torque += turn;
      break;
    case ForceMode::Acceleration:
      pending->acceleration += force;
      pending->torquePerMass += turn;
      break;
    case ForceMode::Impulse:
      pending->impulse += force;
      pending->angularImpulse += turn;
      break;
    case ForceMode::VelocityChange:
      pending->velocityChange += force;
      pending->angularImpulsePerMass += turn;
      break;
  }
}

void Rigidbody::AddTorque(glm::vec3 torque, ForceMode mode) {
  PendingMotion* pending = PendingFor();
  if (pending == nullptr) return;
  switch (mode) {
    case ForceMode::Force: pending->torque += torque; break;
    case ForceMode::Acceleration: pending->angularAcceleration += torque; break;
    case ForceMode::Impulse: pending->angularImpulse += torque; break;
    case ForceMode::VelocityChange: pending->angularVelocityChange += torque; break;
  }
}

void Rigidbody::AddExplosionForce(float force, glm::vec3 centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
  const glm::vec3 target = WorldCenterOfMass();
  const float distance = glm::length(target - centre);
  if (radius > 0.0f && distance > radius) return;
  // Distance is measured from the real centre, while the direction below uses the lowered one.
  // With radius 6, a target 3 m along x, force 100 and modifier 4, the falloff is 0.5 and the
  // direction (0.6, 0.8, 0), giving (30, 40, 0). A radius of zero or less means full strength at
  // any distance.
  const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
  glm::vec3 away = target - (centre - glm::vec3(0.0f, upwardsModifier, 0.0f));
  // A target exactly on the lowered centre has no direction to normalize, so it is pushed straight
  // up.
  away = glm::length(away) > 0.0f ? glm::normalize(away) : glm::vec3(0.0f, 1.0f, 0.0f);
  AddForce(away * force * falloff, mode);
}

glm::vec3 Rigidbody::Position() const {
  if (const btRigidBody* body = BodyOf(record_)) {
    const btTransform& pose = body->getWorldTransform();
    // Bullet's pose sits at the centre of mass, so the rotated offset is taken off to get the
    // object's origin.
    return FromBullet(pose.getOrigin()) - FromBullet(pose.getRotation()) * centerOfMass_;
  }
  return Transform().Position();
}

glm::quat Rigidbody::Rotation() const {
  if (const btRigidBody* body = BodyOf(record_)) return FromBullet(body->getWorldTransform().getRotation());
  return Transform().Rotation();
}

void Rigidbody::SetPosition(glm::vec3 position) {
  Transform().SetPosition(position);
  if (btRigidBody* body = BodyOf(record_)) {
    btTransform pose = body->getWorldTransform();
    pose.setOrigin(ToBullet(position + FromBullet(pose.getRotation()) * centerOfMass_));
    body->setWorldTransform(pose);
  }
}

void Rigidbody::SetRotation(glm::quat rotation) {
  rotation = glm::normalize(rotation);
  // Read before anything turns: the object's origin must stay put while the centre of mass swings
  // round it to its new place.
  const glm::vec3 position = Position();
  Transform().SetRotation(rotation);
  if (btRigidBody* body = BodyOf(record_)) body->setWorldTransform(ToBullet(position + rotation * centerOfMass_, rotation));
}

void Rigidbody::MovePosition(glm::vec3 position) {
  if (record_ == nullptr) {
    Transform().SetPosition(position);
    return;
  }
  // The target waits for the step, and a later call before then replaces it.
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
  // Held until the step, after anything that would wake it on the way in (a teleport, a rebuild).
  record_->pending = {};
  record_->pending.any = true;
  record_->pending.sleep = true;
}

void Rigidbody::WakeUp() {
  if (record_ != nullptr) record_->pending.sleep = false;
  // Passing true forces activation even where Bullet would decline it, as for kinematic bodies.
  if (btRigidBody* body = BodyOf(record_)) body->activate(true);
}

bool Rigidbody::IsSleeping() const {
  const btRigidBody* body = BodyOf(record_);
  return body != nullptr && !body->isActive();
}

}  // namespace Engine
