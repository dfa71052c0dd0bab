#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

struct LensSettings {
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.1f;
  float farClipPlane = 5000.0f;
  float orthographicSize = 10.0f;
};

// Where a virtual camera would put the real one, and with what lens.
struct CameraState {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  LensSettings lens;

  static CameraState Lerp(const CameraState& a, const CameraState& b, float t);
};

// How one live camera gives way to the next: a cut, or an eased move over `time` seconds.
struct CameraBlendDefinition {
  enum class Style { Cut, EaseInOut, Linear };
  Style style = Style::EaseInOut;
  float time = 2.0f;

  bool IsCut() const { return style == Style::Cut || time <= 0.0f; }
  // The weight of the incoming camera at a fraction t of the blend time.
  float Weight(float t) const;
};

}  // namespace Engine
