#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace Engine {

class Collider;
class Rigidbody;
class SceneObject;

// One point of a touching pair, as seen from the collider that receives the callback.
struct ContactPoint {
  glm::vec3 point{0.0f};
  // Points from the other collider towards this one: the way this one is pushed out.
  glm::vec3 normal{0.0f};
  // Negative while the two overlap.
  float separation = 0.0f;
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// What OnCollisionEnter/Stay/Exit receive: the other collider and how the two met. The pointers are
// valid during the callback only; hold a Ref to keep one.
struct Collision {
  Collider* collider = nullptr;     // the other collider
  Rigidbody* rigidbody = nullptr;   // the other collider's rigid body, if it has one
  // The other body's velocity minus this one's, taken before the step that made the contact (the
  // solver has already stopped the bodies by the time the callback runs).
  glm::vec3 relativeVelocity{0.0f};
  // Total impulse the solver applied at the contacts in this step, along the normals.
  glm::vec3 impulse{0.0f};
  std::vector<ContactPoint> contacts;  // empty on exit

  SceneObject& GameObject() const;
};

}  // namespace Engine
