#pragma once

#include <optional>

#include "engine/camera_rig/camera_state.h"
#include "engine/camera_rig/virtual_camera_base.h"
#include "engine/core/ref.h"

namespace Engine {

// Tracks the live camera and the blend from the one before it. The outgoing camera keeps moving
// while the blend runs; a switch in the middle of a blend starts from the blended state as it
// stood, frozen.
class CameraBlender {
 public:
  VirtualCameraBase* Live() const { return live_.Get(); }
  // Makes `incoming` live; `first` (nothing was live before) always cuts.
  void Switch(VirtualCameraBase* incoming, const CameraBlendDefinition& blend);
  void Update(float dt);
  std::optional<CameraState> Output() const;

  bool IsBlending() const { return blending_; }
  // Seconds into the blend and its length; 0 and 0 when not blending.
  float BlendElapsed() const { return blending_ ? elapsed_ : 0.0f; }
  float BlendDuration() const { return blending_ ? blend_.time : 0.0f; }
  VirtualCameraBase* Outgoing() const { return blending_ ? from_.Get() : nullptr; }

 private:
  CameraState FromState() const;

  Ref<VirtualCameraBase> live_;
  Ref<VirtualCameraBase> from_;
  CameraState fromSnapshot_;
  CameraBlendDefinition blend_;
  float elapsed_ = 0.0f;
  bool blending_ = false;
};

}  // namespace Engine
