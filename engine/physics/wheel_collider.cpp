/*
 * Guards a wheel's settings and reads back the state the solver leaves in it. The setters refuse
 * values that are not finite and raise negative ones to 0 where a sign has no meaning, so the
 * stored numbers can be used without another check. Enabling enters the wheel into the world;
 * disabling takes it out and drops its ground contact. The hit, pose and rpm combine the settings
 * with what the last step wrote.
 */
#include "engine/physics/wheel_collider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>

#include "engine/core/console.h"
#include "engine/physics/bullet_state.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene_object.h"

namespace Engine {

namespace {

const std::string kNotFiniteMessage = "WheelCollider: a value that is not a number was refused for ";

// A value that is not a number keeps the setting as it was (logged).
bool Accept(const WheelCollider& wheel, float value, const char* what) {
  // The test has to come before the setters' clamps: std::max(0.0f, NaN) gives 0, which would
  // quietly replace the old setting, and infinity would pass straight through.
  if (std::isfinite(value)) return true;
  Console::Error(kNotFiniteMessage + what, &wheel);
  return false;
}

}  // namespace

// The settings are listed by hand, so a new one must be added here too or copies get its default.
WheelCollider::WheelCollider(const WheelCollider& other)
    : Collider(other),
      radius_(other.radius_),
      suspensionDistance_(other.suspensionDistance_),
      spring_(other.spring_),
      forceAppPointDistance_(other.forceAppPointDistance_),
      mass_(other.mass_),
      steerAngle_(other.steerAngle_),
      motorTorque_(other.motorTorque_),
      brakeTorque_(other.brakeTorque_),
      forwardFriction_(other.forwardFriction_),
      sidewaysFriction_(other.sidewaysFriction_) {}

void WheelCollider::SetRadius(float radius) {
  if (Accept(*this, radius, "the radius")) radius_ = std::max(0.0f, radius);
}

void WheelCollider::SetSuspensionDistance(float distance) {
  if (Accept(*this, distance, "the suspension distance")) suspensionDistance_ = std::max(0.0f, distance);
}

void WheelCollider::SetSuspensionSpring(JointSpring spring) {
  // All three values are tested before one is stored, so a single bad value leaves the whole
  // spring as it was.
  if (!Accept(*this, spring.spring, "the spring") || !Accept(*this, spring.damper, "the damper") ||
      !Accept(*this, spring.targetPosition, "the target position")) {
    return;
  }
  spring_.spring = std::max(0.0f, spring.spring);
  spring_.damper = std::max(0.0f, spring.damper);
  spring_.targetPosition = std::clamp(spring.targetPosition, 0.0f, 1.0f);
}

void WheelCollider::SetForceAppPointDistance(float distance) {
  if (Accept(*this, distance, "the force application point distance")) forceAppPointDistance_ = distance;
}

void WheelCollider::SetMass(float mass) {
  if (Accept(*this, mass, "the mass")) mass_ = std::max(0.0f, mass);
}

float WheelCollider::SprungMass() const {
  const PhysicsWorld* physics = PhysicsWorld::TryCurrent();
  return physics != nullptr && wheelId_ != 0 ? physics->SprungMass(*this) : 0.0f;
}

void WheelCollider::SetSteerAngle(float degrees) {
  if (Accept(*this, degrees, "the steer angle")) steerAngle_ = degrees;
}

void WheelCollider::SetMotorTorque(float torque) {
  if (Accept(*this, torque, "the motor torque")) motorTorque_ = torque;
}

void WheelCollider::SetBrakeTorque(float torque) {
  if (Accept(*this, torque, "the brake torque")) brakeTorque_ = std::max(0.0f, torque);
}

void WheelCollider::SetForwardFriction(float grip) {
  if (Accept(*this, grip, "the forward friction")) forwardFriction_ = std::max(0.0f, grip);
}

void WheelCollider::SetSidewaysFriction(float grip) {
  if (Accept(*this, grip, "the sideways friction")) sidewaysFriction_ = std::max(0.0f, grip);
}

std::optional<WheelHit> WheelCollider::GetGroundHit() const {
  if (!ground_) return std::nullopt;
  WheelHit hit = *ground_;
  // The pointer is read from the Ref at each call instead of trusting the one stored with the hit.
  hit.collider = groundCollider_.Get();
  return hit;
}

void WheelCollider::GetWorldPose(glm::vec3& position, glm::quat& rotation) const {
  const Engine::Transform& transform = Transform();
  const glm::vec3 up = transform.Rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
  // The travel may have been shortened since the last step: a stored 0.3 with a new distance of
  // 0.2 gives 0.2.
  const float extension = extension_ < 0.0f ? suspensionDistance_ : std::min(extension_, suspensionDistance_);
  position = transform.TransformPoint(Center()) - up * extension;
  // Read from the right: spin about the axle, then steering, then the object's rotation. In
  // another order the axle would not follow the steering.
  rotation = transform.Rotation() * glm::angleAxis(glm::radians(steerAngle_), glm::vec3(0.0f, 1.0f, 0.0f)) *
             glm::angleAxis(spin_, glm::vec3(1.0f, 0.0f, 0.0f));
}

// For example, 10 rad/s is 10 * 60 / 6.283, about 95.5 turns a minute.
float WheelCollider::Rpm() const { return angularVelocity_ * 60.0f / glm::two_pi<float>(); }

void WheelCollider::OnEnable() { PhysicsWorld::Current().Add(*this); }

void WheelCollider::OnDisable() {
  if (auto* physics = PhysicsWorld::TryCurrent()) physics->Remove(*this);
  wheelId_ = 0;
  ground_.reset();
  groundCollider_.Reset();
}

std::unique_ptr<btCollisionShape> WheelCollider::BuildShape(glm::vec3) const { return nullptr; }

}  // namespace Engine
