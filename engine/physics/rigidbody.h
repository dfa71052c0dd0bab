#pragma once

#include <cstdint>
#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/component.h"

namespace Engine {

struct BodyRecord;
struct PendingMotion;

enum class ForceMode {
  Force,           // newtons, over the step
  Acceleration,    // metres per second squared, whatever the mass
  Impulse,         // newton-seconds, at once
  VelocityChange,  // metres per second, at once, whatever the mass
};

// Axes the simulation may not move or turn the body along (world axes); combine with |.
enum class RigidbodyConstraints : std::uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
  FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
  FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(flag)) == static_cast<std::uint32_t>(flag);
}

// Puts its object under the simulation. Its shape is the colliders on its object and the objects
// below it (down to another rigid body). A dynamic body writes its pose to the Transform after each
// step; a kinematic one follows its Transform (or MovePosition/MoveRotation) and pushes dynamic
// bodies out of its way. Moving a dynamic body's Transform by code teleports the body.
// Units: metres, kilograms, seconds; angular velocity in radians per second.
class Rigidbody : public Component {
 public:
  Rigidbody() = default;
  Rigidbody(const Rigidbody& other);

  float Mass() const { return mass_; }
  // Values at or below zero are refused (error log).
  void SetMass(float mass);
  // Velocity lost per second as a fraction: v *= max(0, 1 - drag * dt) each step.
  float Drag() const { return drag_; }
  void SetDrag(float drag);
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  bool IsKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);
  RigidbodyConstraints Constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints constraints);
  // Offset from the object's origin along its rotated (unscaled) axes; the body turns about it.
  glm::vec3 CenterOfMass() const { return centerOfMass_; }
  void SetCenterOfMass(glm::vec3 local);
  glm::vec3 WorldCenterOfMass() const;

  glm::vec3 Velocity() const;
  void SetVelocity(glm::vec3 velocity);
  glm::vec3 AngularVelocity() const;
  void SetAngularVelocity(glm::vec3 radiansPerSecond);
  // Velocity of the body at a world point, turning included.
  glm::vec3 GetPointVelocity(glm::vec3 worldPoint) const;

  // Velocities set by code replace the body's at once (reads see them) and hold for the next step,
  // also when the body turns dynamic, is made or is given a mass later in the same frame.
  // Forces wait for the next step and are used up by it; they act with the mass and inertia the body
  // has in that step, so one given in the frame a body turned dynamic (or was made) moves it.
  // Nothing happens while the body is out of the world (inactive object) or kinematic.
  void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(glm::vec3 localForce, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(glm::vec3 force, glm::vec3 worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);
  // A push away from the centre, falling off linearly to nothing at the radius; the upwards modifier
  // lowers the centre to lift the body more. Bodies beyond the radius get nothing.
  void AddExplosionForce(float force, glm::vec3 centre, float radius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);

  // Where the body is in the simulation (its object's pose).
  glm::vec3 Position() const;
  glm::quat Rotation() const;
  // Puts the body there at once, keeping its velocity (a teleport: nothing is pushed on the way).
  void SetPosition(glm::vec3 position);
  void SetRotation(glm::quat rotation);
  // A kinematic body moves there during the next step (pushing what is in the way); a dynamic one is
  // put there before it.
  void MovePosition(glm::vec3 position);
  void MoveRotation(glm::quat rotation);

  // Stops the body and lets it sleep until something touches it or code moves or pushes it; given
  // after a teleport in the same frame, it still holds. A body standing on wheels is woken by them at
  // the next step.
  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class WheelSolver;

  // Where forces given now are kept for the step; null when they would do nothing.
  PendingMotion* PendingFor();

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  glm::vec3 centerOfMass_{0.0f};
  // The velocity code last set (or the body had when it left the world), so that a body put back in
  // or turned dynamic carries on as it was set.
  glm::vec3 velocity_{0.0f};
  glm::vec3 angularVelocity_{0.0f};
  BodyRecord* record_ = nullptr;  // owned by the physics world while the body is in it
};

}  // namespace Engine
