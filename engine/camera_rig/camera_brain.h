#pragma once

#include "engine/camera_rig/camera_blend_table.h"
#include "engine/camera_rig/camera_blender.h"
#include "engine/camera_rig/virtual_camera_base.h"
#include "engine/core/event.h"

namespace Engine {

// Sits on the real camera. Each frame (late, after everything has moved) it updates the enabled
// virtual cameras, makes the one with the highest priority live (the most recently enabled among
// equals), blends from the previous one, and writes the result into its object's transform and
// its Camera's lens.
class CameraBrain final : public Behaviour {
 public:
  // Entries name the virtual camera objects.
  CameraBlendTable blends;
  // Blend and damp in unscaled time, so slow motion does not slow the camera.
  bool ignoreTimeScale = false;

  // Raised with the incoming and the outgoing (possibly null) camera when the live one changes.
  Event<VirtualCameraBase*, VirtualCameraBase*> CameraActivated;

  VirtualCameraBase* ActiveVirtualCamera() const { return blender_.Live(); }
  bool IsBlending() const { return blender_.IsBlending(); }
  const CameraBlender& Blender() const { return blender_; }
  // Runs the brain's step now with the given delta (the frame loop runs it in LateUpdate).
  void ManualUpdate(float dt);

 protected:
  void LateUpdate() override;

 private:
  CameraBlender blender_;
};

}  // namespace Engine
