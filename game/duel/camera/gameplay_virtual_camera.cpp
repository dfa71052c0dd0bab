#include "game/duel/camera/gameplay_virtual_camera.h"

#include "engine/camera_rig/virtual_camera.h"
#include "game/duel/camera/gameplay_camera.h"

namespace Game::Gameplay {

::Engine::VirtualCamera* GameplayVirtualCamera::VirtualCamera() const { return virtualCamera_.Get(); }

void GameplayVirtualCamera::OnEnable() {
  if (!virtualCamera_) virtualCamera_ = GetComponent<::Engine::VirtualCamera>();
  GameCore::Utils::GameplayCamera::gameplayVirtualCamera = this;
  if (auto* camera = virtualCamera_.Get()) {
    defaultTrasposerOffset = camera->followOffset;
    defaultFov = camera->lens.fieldOfView;
  }
}

void GameplayVirtualCamera::OnDisable() {
  // The rig switches this camera off between fights; leaving the zoomed lens on it would make the
  // next enable record the narrowed field of view as the default, and every fight would film
  // narrower than the last.
  if (auto* camera = virtualCamera_.Get()) {
    camera->followOffset = defaultTrasposerOffset;
    camera->lens.fieldOfView = defaultFov;
  }
}

}  // namespace Game::Gameplay
