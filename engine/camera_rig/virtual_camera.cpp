/*
 * Computes a camera's position from its follow target, then its rotation from its look-at target,
 * easing both from the state stored by the previous update. The result goes into that state and
 * onto the object's transform.
 */
#include "engine/camera_rig/virtual_camera.h"

#include <cmath>

#include "engine/camera_rig/target_group.h"
#include "engine/math/quaternion.h"

namespace Engine {

namespace {
// Damping leaves this fraction of the gap after the damping time: ln(100), one percent.
constexpr float kLogNegligibleResidual = 4.60517019f;

// Exponential decay makes damping independent of the frame rate: with a damping time of 1, a step
// of 0.5 leaves 0.1 of the gap, and two such steps leave 0.01, the same as one step of 1.
float Residual(float dampTime, float dt) {
  if (dampTime <= 0.0f) return 0.0f;
  return std::exp(-kLogNegligibleResidual * dt / dampTime);
}
}  // namespace

void VirtualCamera::UpdateCameraState(float dt) {
  // The first update after an invalidation, or a negative delta, snaps to the targets.
  const bool damp = previousValid_ && dt >= 0.0f;
  glm::vec3 position = Transform().Position();
  glm::quat rotation = Transform().Rotation();

  if (follow) {
    const glm::quat frame = bindingMode == BindingMode::LockToTarget ? follow->Rotation() : glm::quat(1, 0, 0, 0);
    const glm::vec3 desired = CameraTargetPosition(*follow) + frame * followOffset;
    if (damp) {
      // The gap closes per axis in the binding's own axes.
      glm::vec3 gap = glm::inverse(frame) * (desired - state_.position);
      gap *= glm::vec3(Residual(damping.x, dt), Residual(damping.y, dt), Residual(damping.z, dt));
      position = desired - frame * gap;
    } else {
      position = desired;
    }
  }

  if (lookAt) {
    const glm::vec3 aimPoint = CameraTargetPosition(*lookAt) + lookAt->Rotation() * trackedObjectOffset;
    // Aims from the damped position, so the follow step has to come first.
    const glm::vec3 direction = aimPoint - position;
    // With the aim point on top of the camera there is no direction to face, so the object's
    // rotation is kept.
    if (glm::length(direction) > 1e-5f) {
      const glm::quat desired = Quaternion::LookRotation(direction);
      rotation = damp && aimDamping > 0.0f ? glm::normalize(glm::slerp(state_.rotation, desired, 1.0f - Residual(aimDamping, dt)))
                                           : desired;
    }
  }

  state_.position = position;
  state_.rotation = rotation;
  state_.lens = lens;
  previousValid_ = true;
  Transform().SetPositionAndRotation(position, rotation);
}

}  // namespace Engine
