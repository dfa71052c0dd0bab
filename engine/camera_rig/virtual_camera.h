#pragma once

#include "engine/camera_rig/virtual_camera_base.h"
#include "engine/core/ref.h"

namespace Engine {

// A camera position and aim worked out from targets: it sits at the follow target plus an offset,
// reaching it with per-axis damping, and turns to the look-at target plus a tracked-object offset.
// Without a follow target it stays where its object is; without a look-at target it keeps the
// object's rotation. Its object is moved to the computed state, so it can be read and parented.
class VirtualCamera final : public VirtualCameraBase {
 public:
  enum class BindingMode {
    WorldSpace,    // the offset and damping axes are the world's
    LockToTarget,  // the offset and damping axes turn with the follow target
  };

  Ref<Engine::Transform> follow;
  Ref<Engine::Transform> lookAt;
  LensSettings lens;
  BindingMode bindingMode = BindingMode::WorldSpace;
  glm::vec3 followOffset{0.0f, 0.0f, -10.0f};
  // Per axis, roughly the seconds to close the gap to the target position; 0 snaps.
  glm::vec3 damping{1.0f, 1.0f, 1.0f};
  // Added to the look-at target's position, in its own axes.
  glm::vec3 trackedObjectOffset{0.0f};
  // Roughly the seconds the aim takes to catch up; 0 turns at once.
  float aimDamping = 0.0f;

  void UpdateCameraState(float dt) override;
  void InvalidatePreviousState() override { previousValid_ = false; }

 private:
  bool previousValid_ = false;
};

}  // namespace Engine
