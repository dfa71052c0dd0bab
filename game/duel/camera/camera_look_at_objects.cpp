/*
 * Finds a camera target by kind with a linear scan over the scene's table.
 */
#include "game/duel/camera/camera_look_at_objects.h"

#include "engine/scene/transform.h"

namespace Game::Gameplay {

::Engine::Transform* CameraLookAtObjects::GetLookAtObject(CameraLookAtSetter::LookAtObject kind) const {
  for (const auto& pair : lookAtPointers) {
    // A match with an empty pointer also ends the search, returning null without trying later
    // pairs.
    if (pair.lookAtObject == kind) return pair.pointer.Get();
  }
  return nullptr;
}

}  // namespace Game::Gameplay
