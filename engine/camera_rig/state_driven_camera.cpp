/*
 * Runs a small camera rig inside one virtual camera. Each update moves the active children, picks
 * one by the current state name, switches or advances the blender, and leaves the blended result
 * in the state an outer brain reads. With activateLiveChildOnly set, it also wakes the chosen
 * child and puts idle ones to sleep.
 */
#include "engine/camera_rig/state_driven_camera.h"

#include <algorithm>

namespace Engine {

std::vector<VirtualCameraBase*> StateDrivenCamera::ChildCameras() const {
  std::vector<VirtualCameraBase*> out;
  for (std::size_t i = 0; i < Transform().ChildCount(); ++i) {
    auto& child = Transform().GetChild(i);
    if (auto* camera = child.GetComponent<VirtualCameraBase>(); camera != nullptr && camera->IsActiveAndEnabled()) {
      out.push_back(camera);
    }
  }
  return out;
}

std::vector<VirtualCameraBase*> StateDrivenCamera::SelectableChildren() const {
  std::vector<VirtualCameraBase*> out;
  for (std::size_t i = 0; i < Transform().ChildCount(); ++i) {
    auto& child = Transform().GetChild(i);
    if (auto* camera = child.GetComponent<VirtualCameraBase>(); camera != nullptr && camera->EnabledSelf()) {
      out.push_back(camera);
    }
  }
  return out;
}

// A blend interrupted by another switch continues from a frozen snapshot and reports no outgoing
// camera, so the child it came from can be put to sleep here at once.
void StateDrivenCamera::DeactivateIdleChildren(const std::vector<VirtualCameraBase*>& children) {
  const VirtualCameraBase* live = blender_.Live();
  const VirtualCameraBase* outgoing = blender_.Outgoing();
  for (auto* child : children) {
    if (child != live && child != outgoing && child->GameObject().ActiveSelf()) child->GameObject().SetActive(false);
  }
}

VirtualCameraBase* StateDrivenCamera::ChooseChild(const std::vector<VirtualCameraBase*>& children) const {
  if (children.empty()) return nullptr;
  const std::string state = stateSource ? stateSource() : std::string();
  for (const auto& instruction : instructions) {
    // An instruction whose camera is gone or not among the selectable children is passed over, and
    // a later one for the same state may still match.
    if (instruction.stateName != state || !instruction.camera) continue;
    if (std::find(children.begin(), children.end(), instruction.camera.Get()) != children.end()) {
      return instruction.camera.Get();
    }
  }
  // A state without a camera of its own keeps the first child.
  return children.front();
}

void StateDrivenCamera::UpdateCameraState(float dt) {
  const auto active = ChildCameras();
  for (auto* child : active) child->UpdateCameraState(dt);
  // Sleeping children must be selectable too, or a child put to sleep could not be chosen again.
  const auto children = activateLiveChildOnly ? SelectableChildren() : active;
  VirtualCameraBase* chosen = ChooseChild(children);
  if (activateLiveChildOnly && chosen != nullptr && !chosen->GameObject().ActiveSelf()) {
    // Woken now, it has not moved this frame: its first update jumps straight to its target.
    chosen->GameObject().SetActive(true);
    if (chosen->IsActiveAndEnabled()) chosen->UpdateCameraState(dt);
  }
  if (chosen != blender_.Live()) {
    const auto* live = blender_.Live();
    blender_.Switch(chosen, blends.Find(live != nullptr ? live->GameObject().Name() : std::string(),
                                        chosen != nullptr ? chosen->GameObject().Name() : std::string()));
  } else {
    blender_.Update(dt);
  }
  // Must follow the blender step: before it, the new child would not yet count as live nor the old
  // one as outgoing, and the old one is released on the very update that ends the blend.
  if (activateLiveChildOnly) DeactivateIdleChildren(children);
  // Without a live child the last state stays in place.
  if (auto output = blender_.Output()) state_ = *output;
}

// Reaches only the active children; a sleeping one is reset by its own OnEnable. A running blend
// is left alone.
void StateDrivenCamera::InvalidatePreviousState() {
  for (auto* child : ChildCameras()) child->InvalidatePreviousState();
}

}  // namespace Engine
