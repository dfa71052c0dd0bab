/*
 * Interpolates camera states and shapes blend progress; CameraBlender feeds the result of Weight
 * into Lerp.
 */
#include "engine/camera_rig/camera_state.h"

#include "engine/math/mathf.h"

namespace Engine {

CameraState CameraState::Lerp(const CameraState& a, const CameraState& b, float t) {
  t = Mathf::Clamp01(t);
  CameraState out;
  out.position = glm::mix(a.position, b.position, t);
  out.rotation = glm::normalize(glm::slerp(a.rotation, b.rotation, t));
  out.lens.fieldOfView = Mathf::Lerp(a.lens.fieldOfView, b.lens.fieldOfView, t);
  out.lens.nearClipPlane = Mathf::Lerp(a.lens.nearClipPlane, b.lens.nearClipPlane, t);
  out.lens.farClipPlane = Mathf::Lerp(a.lens.farClipPlane, b.lens.farClipPlane, t);
  out.lens.orthographicSize = Mathf::Lerp(a.lens.orthographicSize, b.lens.orthographicSize, t);
  return out;
}

float CameraBlendDefinition::Weight(float t) const {
  t = Mathf::Clamp01(t);
  switch (style) {
    case Style::Cut: return 1.0f;
    case Style::Linear: return t;
    case Style::EaseInOut: return t * t * (3.0f - 2.0f * t);
  }
  return t;
}

}  // namespace Engine
