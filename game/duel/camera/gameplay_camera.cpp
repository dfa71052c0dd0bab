/*
 * Eases the registered virtual camera's field of view between its recorded default and a slightly
 * narrower one, moving a progress value up while boosting and down otherwise.
 */
#include "game/duel/camera/gameplay_camera.h"

#include <algorithm>

#include "engine/camera_rig/virtual_camera.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "engine/time/time.h"
#include "game/duel/camera/gameplay_virtual_camera.h"

namespace Game::GameCore::Utils {

::Engine::Camera* GameplayCamera::Camera() {
  if (!camera_) camera_ = GetComponent<::Engine::Camera>();
  return camera_.Get();
}

void GameplayCamera::Update() {
  auto* registered = gameplayVirtualCamera.Get();
  if (registered == nullptr) return;
  auto* camera = registered->VirtualCamera();
  if (camera == nullptr) return;
  const float step = ::Engine::Time::DeltaTime() / zoomDuration;
  t += isBoostOn ? step : -step;
  const float defaultFov = registered->defaultFov;
  // Moving towards zero stops the angle from going negative. With a default of 60 and a delta of 2
  // this is 58, and a linear curve at t = 0.25 gives 59.5.
  const float zoomedFov = ::Engine::Mathf::MoveTowards(defaultFov, 0.0f, boostZoomTargetDelta);
  // The curve reads this frame's progress before it is clamped.
  camera->lens.fieldOfView = ::Engine::Mathf::Lerp(defaultFov, zoomedFov, zoomCurve.Evaluate(t));
  // Without the clamp a long boost would pile up progress that has to run down before the zoom
  // eases out.
  t = std::clamp(t, 0.0f, 1.0f);
}

}  // namespace Game::GameCore::Utils
