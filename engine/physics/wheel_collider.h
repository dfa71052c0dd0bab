#pragma once

#include <cstdint>
#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/ref.h"
#include "engine/physics/collider.h"

namespace Engine {

// The spring of a wheel's suspension. Newtons per metre of compression, newton-seconds per metre,
// and the rest point as a fraction of the travel (0: fully extended, 1: fully compressed).
struct JointSpring {
  float spring = 35000.0f;
  float damper = 4500.0f;
  float targetPosition = 0.5f;
};

// Where and how a grounded wheel touches what is under it.
struct WheelHit {
  glm::vec3 point{0.0f};        // where the ray met the ground
  glm::vec3 normal{0.0f};       // the ground's surface normal there
  glm::vec3 forwardDir{0.0f};   // the wheel's rolling direction along the ground
  glm::vec3 sidewaysDir{0.0f};  // the wheel's right along the ground
  float force = 0.0f;           // newtons the suspension pushed with in the last step
  float forwardSlip = 0.0f;     // m/s the tyre slid along its rolling direction before the step
  float sidewaysSlip = 0.0f;    // m/s the tyre slid sideways before the step
  Collider* collider = nullptr;  // valid during the frame only; hold a Ref to keep it
};

// A ray-cast wheel under the rigid body it belongs to (the nearest one on its object or above it).
// Each fixed step a ray goes down the object's local -y from the wheel's top (the centre, on the
// object) over the suspension travel and the radius; where it meets something, the suspension
// pushes the body up at the force application point and the tyre grips along and across its
// rolling direction. The ray honours the layer matrix against the wheel's object's layer, passes
// through triggers, and never meets the body it belongs to. docs/engine-physics.md gives the model.
//
// The wheel takes no part in contacts: it has no shape, reports no collisions and is not hit by
// rays. Lengths are in metres and are not scaled with the object.
class WheelCollider : public Collider {
 public:
  WheelCollider() = default;
  // A copy takes the settings; its simulation starts afresh.
  WheelCollider(const WheelCollider& other);

  float Radius() const { return radius_; }
  void SetRadius(float radius);
  // How far the wheel can travel down from its top (fully compressed) position.
  float SuspensionDistance() const { return suspensionDistance_; }
  void SetSuspensionDistance(float distance);
  const JointSpring& SuspensionSpring() const { return spring_; }
  void SetSuspensionSpring(JointSpring spring);
  // Where the suspension and tyre forces act: this far up from the bottom of the wheel.
  float ForceAppPointDistance() const { return forceAppPointDistance_; }
  void SetForceAppPointDistance(float distance);
  // Kilograms; the wheel's spin inertia is that of a disc of this mass.
  float Mass() const { return mass_; }
  void SetMass(float mass);
  // The share of the body's mass this wheel carries: the wheels of a body share its mass so that
  // their shares balance about its centre of mass. 0 without a body.
  float SprungMass() const;
  // Degrees about the object's up axis; positive turns the wheel to the right.
  float SteerAngle() const { return steerAngle_; }
  void SetSteerAngle(float degrees);
  // Newton-metres that drive the wheel (positive forwards) and that hold it still.
  float MotorTorque() const { return motorTorque_; }
  void SetMotorTorque(float torque);
  float BrakeTorque() const { return brakeTorque_; }
  void SetBrakeTorque(float torque);
  // Grip coefficients of the tyre along and across its rolling direction: the most it can push is
  // the coefficient times the suspension force.
  float ForwardFriction() const { return forwardFriction_; }
  void SetForwardFriction(float grip);
  float SidewaysFriction() const { return sidewaysFriction_; }
  void SetSidewaysFriction(float grip);

  bool IsGrounded() const { return ground_.has_value(); }
  // The ground contact of the last step; empty while the wheel hangs in the air.
  std::optional<WheelHit> GetGroundHit() const;
  // The wheel's centre where the suspension holds it and its rotation (steering and spin), for the
  // wheel's mesh.
  void GetWorldPose(glm::vec3& position, glm::quat& rotation) const;
  // Turns a minute, positive rolling forwards.
  float Rpm() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  std::unique_ptr<btCollisionShape> BuildShape(glm::vec3 scale) const override;

 private:
  friend class PhysicsWorld;
  friend class WheelSolver;

  float radius_ = 0.5f;
  float suspensionDistance_ = 0.3f;
  JointSpring spring_;
  float forceAppPointDistance_ = 0.0f;
  float mass_ = 20.0f;
  float steerAngle_ = 0.0f;
  float motorTorque_ = 0.0f;
  float brakeTorque_ = 0.0f;
  float forwardFriction_ = 1.0f;
  float sidewaysFriction_ = 1.0f;
  // State of the simulation, kept by the wheel pass.
  float extension_ = -1.0f;  // how far below its top the wheel hangs; < 0: fully, before any step
  float angularVelocity_ = 0.0f;  // rad/s about the axle
  float spin_ = 0.0f;             // rad, for the pose
  std::optional<WheelHit> ground_;
  Ref<Collider> groundCollider_;
  std::uint64_t wheelId_ = 0;     // order of entering the world; 0 while out of it
  std::size_t wheelIndex_ = 0;
};

}  // namespace Engine
