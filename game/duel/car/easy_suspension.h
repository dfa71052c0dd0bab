#pragma once

#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"

namespace Engine {
class Rigidbody;
}

namespace Game::Car {

// Tunes every active wheel collider under the model each frame from a natural frequency and a
// damping ratio, so that the suspension suits each wheel's sprung mass.
class EasySuspension : public ::Engine::Behaviour {
 public:
  // Editor range 0..20.
  float naturalFrequency = 10.0f;
  float dampingRatio = 0.8f;
  float forceShift = 0.03f;
  bool setSuspensionDistance = true;

 protected:
  // Takes the rigid body of its object.
  void Start() override;
  void Update() override;

 private:
  ::Engine::Ref<::Engine::Rigidbody> rb_;
};

}  // namespace Game::Car
