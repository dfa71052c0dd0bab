#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"

namespace Engine {
class Rigidbody;
struct Collision;
}  // namespace Engine

namespace Game::Obstacles {

// A prop on the road that a car can knock over; it rests (asleep, kinematic when asked) until
// something hits it.
class Obstacle : public ::Engine::Behaviour {
 public:
  bool isKinematicOnStart = false;

  // Back to its pose, still, asleep, kinematic as at the start.
  void Restore();
  ::Engine::Rigidbody* Body() const;

 protected:
  void Awake() override;
  void Start() override;
  void OnCollisionEnter(const ::Engine::Collision& collision) override;

 private:
  ::Engine::Ref<::Engine::Rigidbody> rb_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace Game::Obstacles
