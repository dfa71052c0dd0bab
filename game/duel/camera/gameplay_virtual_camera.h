#pragma once

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"

namespace Engine {
class VirtualCamera;
}

namespace Game::Gameplay {

// The virtual camera that films the pull: when enabled it registers itself with the gameplay camera
// and records its follow offset and field of view as the defaults the boost zoom works from; when
// disabled it puts them back.
class GameplayVirtualCamera : public ::Engine::Behaviour {
 public:
  GameplayVirtualCamera() = default;
  // A copy finds the virtual camera of its own object.
  GameplayVirtualCamera(const GameplayVirtualCamera& other)
      : Behaviour(other), defaultTrasposerOffset(other.defaultTrasposerOffset), defaultFov(other.defaultFov) {}

  // Spelling kept.
  glm::vec3 defaultTrasposerOffset{0.0f};
  float defaultFov = 60.0f;

  // The virtual camera on this object: it carries both the follow offset and the tracked-object offset.
  ::Engine::VirtualCamera* VirtualCamera() const;

 protected:
  void OnEnable() override;
  // Gives the lens and the follow offset back their defaults.
  void OnDisable() override;

 private:
  ::Engine::Ref<::Engine::VirtualCamera> virtualCamera_;
};

}  // namespace Game::Gameplay
