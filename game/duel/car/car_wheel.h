#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"

namespace Engine {
class ParticleSystem;
class RefRemap;
class Transform;
class WheelCollider;
}  // namespace Engine

namespace Game::Car {

class SkidMark;

// One wheel of a car model: its collider, the mesh that shows it, the dust it throws and the skid
// mark it leaves while it spins on the ground. The match steers it every physics step.
class CarWheel : public ::Engine::Behaviour {
 public:
  // The wheel object and its children, at creation.
  static constexpr int kWheelLayer = 10;
  // A spinning wheel turns this much further about its own x axis each frame.
  static constexpr float kBurningGumSpinDegrees = 10.0f;

  // Largest steering change per physics step, in degrees.
  float turningWheelDelta = 0.5f;
  // Steering target, degrees.
  float targetWheelAngle = 0.0f;
  bool isBurningGum = false;
  bool ommitIsGrounded = false;

  CarWheel() = default;
  // A copy finds its own parts when it is created.
  CarWheel(const CarWheel& other);

  // The mesh follows the collider's world pose (spinning while burning gum).
  void UpdateWorldPose();
  // Holds a skid mark and plays the dust while it spins on the ground (or while told to ignore the
  // ground); otherwise lets the mark go where it lies.
  void SkidMarkUpdate();
  // The collider's steering angle moves towards the target by at most turningWheelDelta.
  void UpdateSteeringAngle();
  void Restore();

  float InitTurningDelta() const { return initTurningDelta_; }
  bool HasSkidMark() const { return hasSkidMark_; }
  ::Engine::WheelCollider* WheelCollider() const;
  ::Engine::Transform* Mesh() const;

 protected:
  void Awake() override;

 private:
  void TakeSkidMark();
  void LetGoOfSkidMark();

  float initTurningDelta_ = 0.5f;
  ::Engine::Ref<::Engine::WheelCollider> wheelCollider_;
  // The object's first child.
  ::Engine::Ref<::Engine::Transform> mesh_;
  glm::vec3 meshLocalPosition_{0.0f};
  glm::quat meshLocalRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  ::Engine::Ref<::Engine::ParticleSystem> dust_;
  ::Engine::Ref<::Engine::Transform> skidMarkHolder_;
  ::Engine::Ref<SkidMark> skidMark_;
  bool hasSkidMark_ = false;
};

}  // namespace Game::Car
