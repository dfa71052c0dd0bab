/*
 * Filters collision events by layer and raises two events from them, one per contact and one per
 * new obstacle. The list of instance ids decides what is new until Restore empties it.
 */
#include "game/duel/car/collision_detector.h"

#include <algorithm>

#include "engine/physics/collision.h"
#include "engine/scene/scene_object.h"

namespace Game::Car {

CollisionDetector::CollisionDetector() { collidedObjects_.reserve(kInitialCapacity); }

CollisionDetector::CollisionDetector(const CollisionDetector& other)
    : Behaviour(other), obstacleLayer(other.obstacleLayer) {
  // Copying elements would not carry capacity over, so it is reserved again.
  collidedObjects_.reserve(kInitialCapacity);
}

void CollisionDetector::Restore() { collidedObjects_.clear(); }

void CollisionDetector::OnCollisionEnter(const ::Engine::Collision& collision) {
  if (collision.collider == nullptr) return;
  const auto& other = collision.GameObject();
  if (other.Layer() != obstacleLayer) return;
  CollisionEntered(collision);
  const auto id = other.InstanceId();
  if (std::find(collidedObjects_.begin(), collidedObjects_.end(), id) != collidedObjects_.end()) return;
  // Recorded before the event, so subscribers already find this obstacle in CollidedCount.
  collidedObjects_.push_back(id);
  CollisionEnteredFirstTime(collision);
}

}  // namespace Game::Car
