#include "game/duel/map/obstacle.h"

#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_object.h"

namespace Game::Obstacles {

void Obstacle::Awake() {
  rb_ = GetComponent<::Engine::Rigidbody>();
  localPosition_ = Transform().LocalPosition();
  localRotation_ = Transform().LocalRotation();
}

// It rests from the first frame on, so the road looks the same at every fight's start.
void Obstacle::Start() {
  auto* body = rb_.Get();
  if (body == nullptr) return;
  body->Sleep();
  if (isKinematicOnStart) body->SetIsKinematic(true);
}

void Obstacle::OnCollisionEnter(const ::Engine::Collision&) {
  auto* body = rb_.Get();
  if (body != nullptr && body->IsKinematic()) body->SetIsKinematic(false);
}

void Obstacle::Restore() {
  Transform().SetLocalPosition(localPosition_);
  Transform().SetLocalRotation(localRotation_);
  auto* body = Body();
  if (body == nullptr) return;
  body->SetVelocity(glm::vec3(0.0f));
  body->SetAngularVelocity(glm::vec3(0.0f));
  body->Sleep();
  body->SetIsKinematic(isKinematicOnStart);
}

// Also before its creation ran (an obstacle on an object not yet activated).
::Engine::Rigidbody* Obstacle::Body() const {
  if (auto* body = rb_.Get()) return body;
  return GetComponent<::Engine::Rigidbody>();
}

}  // namespace Game::Obstacles
