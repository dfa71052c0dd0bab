#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/camera_rig/camera_blend_table.h"
#include "engine/camera_rig/camera_blender.h"
#include "engine/camera_rig/virtual_camera_base.h"
#include "engine/core/ref.h"

namespace Engine {

// Chooses which of its child virtual cameras is live from the current state of an animator, and
// blends between them. To a brain it is one virtual camera with its own priority.
class StateDrivenCamera final : public VirtualCameraBase {
 public:
  // Returns the animated object's current state name; empty when it has none.
  using StateSource = std::function<std::string()>;

  struct Instruction {
    std::string stateName;
    Ref<VirtualCameraBase> camera;
  };

  StateSource stateSource;
  std::vector<Instruction> instructions;
  // Between children; entries name the child camera objects.
  CameraBlendTable blends;
  // When set, the selector owns its children's active flags: only the live child's object (and,
  // while a blend from it runs, the outgoing one's) is active, and every child whose camera is
  // enabled may be chosen. Each turn of a child then reaches its components as a new activation,
  // so a fly-in that starts when its camera is enabled plays every time its state comes back.
  bool activateLiveChildOnly = false;

  // The cameras on the direct children of this object, in sibling order.
  std::vector<VirtualCameraBase*> ChildCameras() const;
  VirtualCameraBase* LiveChild() const { return blender_.Live(); }
  const CameraBlender& Blender() const { return blender_; }

  void UpdateCameraState(float dt) override;
  void InvalidatePreviousState() override;

 private:
  VirtualCameraBase* ChooseChild(const std::vector<VirtualCameraBase*>& children) const;
  // Children whose camera component is enabled, whether their object is active or not.
  std::vector<VirtualCameraBase*> SelectableChildren() const;
  void DeactivateIdleChildren(const std::vector<VirtualCameraBase*>& children);

  CameraBlender blender_;
};

}  // namespace Engine
