#include "game/duel/car/easy_suspension.h"

#include <cmath>

#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene/scene_object.h"

namespace Game::Car {

// The model carries no body of its own: its wheels push the car's, the nearest one above.
void EasySuspension::Start() { rb_ = GameObject().GetComponentInParent<::Engine::Rigidbody>(); }

void EasySuspension::Update() {
  const auto* body = rb_.Get();
  const float gravity = glm::length(::Engine::Physics::Gravity());
  for (auto* wheel : GameObject().GetComponentsInChildren<::Engine::WheelCollider>()) {
    const float mass = wheel->SprungMass();
    // A wheel that carries nothing has no spring to tune.
    if (mass <= 0.0f) continue;
    ::Engine::JointSpring spring = wheel->SuspensionSpring();
    spring.spring = mass * naturalFrequency * naturalFrequency;
    spring.damper = 2.0f * dampingRatio * std::sqrt(mass * spring.spring);
    wheel->SetSuspensionSpring(spring);

    const float centreOfMassHeight = body ? body->CenterOfMass().y : 0.0f;
    const float wheelHeight = Transform().InverseTransformPoint(wheel->Transform().Position()).y;
    wheel->SetForceAppPointDistance(wheel->Radius() + (centreOfMassHeight - wheelHeight) - forceShift);
    if (spring.targetPosition > 0.0f && setSuspensionDistance && spring.spring > 0.0f) {
      wheel->SetSuspensionDistance(mass * gravity / (spring.targetPosition * spring.spring));
    }
  }
}

}  // namespace Game::Car
