#pragma once

#include <cstdint>
#include <vector>

#include "engine/camera_rig/camera_state.h"
#include "engine/scene/behaviour.h"

namespace Engine {

class StateDrivenCamera;

// Something a camera brain can make live: it produces a camera state each frame.
class VirtualCameraBase : public Behaviour {
 public:
  int priority = 10;

  // The state computed by the last update.
  const CameraState& State() const { return state_; }
  // Advances the camera by dt seconds (a negative dt: jump straight to the target, no damping).
  virtual void UpdateCameraState(float dt) = 0;
  // Forget the last state, so the next update jumps straight to the target.
  virtual void InvalidatePreviousState() {}

  // The selector that manages this camera (on the parent object), or null when a brain may
  // choose it directly.
  StateDrivenCamera* Manager() const;
  // Order of the last enabling, world-wide: among equal priorities the latest wins.
  std::uint64_t ActivationOrder() const { return activationOrder_; }

  // Enabled cameras a brain may choose, in enabling order.
  static std::vector<VirtualCameraBase*> Candidates();

 protected:
  VirtualCameraBase() = default;
  VirtualCameraBase(const VirtualCameraBase& other) = default;
  void OnEnable() override;
  void OnDisable() override;

  CameraState state_;

 private:
  std::uint64_t activationOrder_ = 0;
};

}  // namespace Engine
