/*
 * Forwards the static queries and settings to the PhysicsWorld of whichever world is current at
 * the moment of the call, so no state is kept here.
 */
#include "engine/physics/physics.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace Engine {

Engine::Rigidbody* RaycastHit::Rigidbody() const { return collider != nullptr ? collider->AttachedRigidbody() : nullptr; }

std::optional<RaycastHit> Physics::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                           std::uint32_t layerMask, bool hitTriggers) {
  return PhysicsWorld::Current().Raycast(origin, direction, maxDistance, layerMask, hitTriggers);
}

glm::vec3 Physics::Gravity() { return PhysicsWorld::Current().Gravity(); }

void Physics::SetGravity(glm::vec3 gravity) { PhysicsWorld::Current().SetGravity(gravity); }

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  PhysicsWorld::Current().IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  // The world answers whether the layers collide, hence the negation. An out-of-range layer counts
  // as colliding there, so it reads here as not ignored.
  return !PhysicsWorld::Current().LayersCollide(layer1, layer2);
}

}  // namespace Engine
