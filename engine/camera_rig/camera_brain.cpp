/*
 * Picks the live virtual camera and drives the real one from it. Each step updates every candidate
 * first, then switches or advances the blender, and finally copies the blended state to the
 * transform and the Camera, if there is one.
 */
#include "engine/camera_rig/camera_brain.h"

#include <string>

#include "engine/render/camera.h"
#include "engine/time/time.h"

namespace Engine {

void CameraBrain::LateUpdate() { ManualUpdate(ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime()); }

void CameraBrain::ManualUpdate(float dt) {
  const auto candidates = VirtualCameraBase::Candidates();
  VirtualCameraBase* best = nullptr;
  for (auto* camera : candidates) {
    camera->UpdateCameraState(dt);
    // Activation numbers grow with each enable, so on equal priority the larger one is the most
    // recently enabled.
    if (best == nullptr || camera->priority > best->priority ||
        (camera->priority == best->priority && camera->ActivationOrder() > best->ActivationOrder())) {
      best = camera;
    }
  }

  VirtualCameraBase* previous = blender_.Live();
  if (best != previous) {
    const std::string from = previous != nullptr ? previous->GameObject().Name() : std::string();
    const std::string to = best != nullptr ? best->GameObject().Name() : std::string();
    blender_.Switch(best, blends.Find(from, to));
    CameraActivated.Raise(best, previous);
  } else {
    // Skipped on the frame of a switch, so a new blend is first shown at elapsed time 0.
    blender_.Update(dt);
  }

  const auto output = blender_.Output();
  // With no live camera the transform and lens keep their last values.
  if (!output) return;
  Transform().SetPositionAndRotation(output->position, output->rotation);
  if (auto* camera = GetComponent<Camera>()) {
    camera->fieldOfView = output->lens.fieldOfView;
    camera->nearClipPlane = output->lens.nearClipPlane;
    camera->farClipPlane = output->lens.farClipPlane;
    camera->orthographicSize = output->lens.orthographicSize;
  }
}

}  // namespace Engine
