#include "engine/camera_rig/camera_blender.h"

namespace Engine {

namespace {
constexpr float kBlendEndTolerance = 1e-5f;
}  // namespace

CameraState CameraBlender::FromState() const { return from_ ? from_->State() : fromSnapshot_; }

void CameraBlender::Switch(VirtualCameraBase* incoming, const CameraBlendDefinition& blend) {
  if (incoming == live_.Get()) return;
  const auto before = Output();
  VirtualCameraBase* previous = live_.Get();
  live_ = incoming;
  if (!before || incoming == nullptr || blend.IsCut()) {
    blending_ = false;
    return;
  }
  if (blending_) {
    from_.Reset();
    fromSnapshot_ = *before;
  } else {
    from_ = previous;
    fromSnapshot_ = *before;
  }
  blend_ = blend;
  elapsed_ = 0.0f;
  blending_ = true;
}

void CameraBlender::Update(float dt) {
  if (!blending_) return;
  if (from_) fromSnapshot_ = from_->State();
  elapsed_ += dt > 0.0f ? dt : 0.0f;
  // Frame deltas summed in float fall a hair short of the blend time; without the tolerance a
  // blend of whole frames would run one frame long.
  if (elapsed_ >= blend_.time - kBlendEndTolerance) blending_ = false;
}

std::optional<CameraState> CameraBlender::Output() const {
  if (!live_) return std::nullopt;
  if (!blending_) return live_->State();
  return CameraState::Lerp(FromState(), live_->State(), blend_.Weight(elapsed_ / blend_.time));
}

}  // namespace Engine
