/*
 * Frees a group of obstacles from their kinematic hold when a car body enters the trigger, and
 * holds them again on Restore. The isBroken flag makes later entries do nothing until then.
 */
#include "game/duel/map/obstacle_group.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/ref_remap.h"
#include "engine/scene/scene_object.h"
#include "game/duel/map/obstacle.h"

namespace Game::Obstacles {

void ObstacleGroup::Awake() {
  obstacles_.clear();
  for (auto* obstacle : GameObject().GetComponentsInChildren<Obstacle>(true)) obstacles_.emplace_back(obstacle);
}

void ObstacleGroup::OnTriggerEnter(::Engine::Collider& other) {
  // Other layers are ignored, so props or wheels rolling into the trigger do not release the
  // group.
  if (isBroken || other.GameObject().Layer() != kCarBodyLayer) return;
  for (auto& ref : obstacles_) {
    if (auto* body = ref ? ref->Body() : nullptr) body->SetIsKinematic(false);
  }
  isBroken = true;
}

void ObstacleGroup::Restore() {
  isBroken = false;
  for (auto& ref : obstacles_) {
    if (auto* body = ref ? ref->Body() : nullptr) body->SetIsKinematic(true);
  }
}

void ObstacleGroup::RemapReferences(const ::Engine::RefRemap& remap) { remap(obstacles_); }

}  // namespace Game::Obstacles
