#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "game/duel/camera/camera_look_at_setter.h"
#include "game/foundation/singletons/scene_singleton.h"

namespace Engine {
class Transform;
}

namespace Game::Gameplay {

// The table of what the virtual cameras follow and look at.
class CameraLookAtObjects : public ::Utils::SceneSingleton<CameraLookAtObjects> {
 public:
  struct LookAtPointer {
    CameraLookAtSetter::LookAtObject lookAtObject = CameraLookAtSetter::LookAtObject::Player;
    ::Engine::Ref<::Engine::Transform> pointer;
  };

  std::vector<LookAtPointer> lookAtPointers;

  // The pointer of the first pair of that kind; null when there is none.
  ::Engine::Transform* GetLookAtObject(CameraLookAtSetter::LookAtObject kind) const;
};

}  // namespace Game::Gameplay
