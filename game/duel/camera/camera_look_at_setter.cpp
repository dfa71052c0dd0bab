/*
 * Aims a virtual camera once, at creation, by copying two targets out of the scene's table; later
 * edits to the table or to the chosen kinds do not reach the camera.
 */
#include "game/duel/camera/camera_look_at_setter.h"

#include "engine/camera_rig/virtual_camera.h"
#include "engine/core/console.h"
#include "engine/scene/scene_object.h"
#include "game/duel/camera/camera_look_at_objects.h"

namespace Game::Gameplay {

void CameraLookAtSetter::Awake() {
  auto* camera = GetComponent<::Engine::VirtualCamera>();
  auto* table = CameraLookAtObjects::Instance();
  if (camera == nullptr || table == nullptr) {
    ::Engine::Console::Warning(GameObject().Name() + " has no virtual camera or no look-at table to aim by.", this);
    return;
  }
  // A kind absent from the table assigns null here.
  camera->lookAt = table->GetLookAtObject(lookAtObject);
  camera->follow = table->GetLookAtObject(followObject);
}

}  // namespace Game::Gameplay
