/*
 * Keeps the list of enabled virtual cameras for the current world and hands out the ones a brain
 * may choose from. OnEnable and OnDisable maintain the list, and Candidates filters it.
 */
#include "engine/camera_rig/virtual_camera_base.h"

#include <algorithm>

#include "engine/camera_rig/state_driven_camera.h"
#include "engine/core/ref.h"
#include "engine/scene/world.h"

namespace Engine {

namespace {
struct RigRegistry {
  std::vector<Ref<VirtualCameraBase>> enabled;
  std::uint64_t nextActivation = 1;
};

RigRegistry& Registry() {
  return World::Current().Extension<RigRegistry>();
}
}  // namespace

// A camera directly under a StateDrivenCamera is managed by it, which keeps it out of Candidates
// so the brain does not update it or pick it separately.
StateDrivenCamera* VirtualCameraBase::Manager() const {
  auto* parent = Transform().Parent();
  if (parent == nullptr) return nullptr;
  auto* manager = parent->GetComponent<StateDrivenCamera>();
  return manager != this ? manager : nullptr;
}

std::vector<VirtualCameraBase*> VirtualCameraBase::Candidates() {
  auto& registry = Registry();
  std::erase_if(registry.enabled, [](const Ref<VirtualCameraBase>& r) { return !r; });
  // A separate list, so a camera enabled or disabled while the caller updates these does not
  // disturb its loop.
  std::vector<VirtualCameraBase*> out;
  for (const auto& camera : registry.enabled) {
    if (camera->IsActiveAndEnabled() && camera->Manager() == nullptr) out.push_back(camera.Get());
  }
  return out;
}

void VirtualCameraBase::OnEnable() {
  auto& registry = Registry();
  activationOrder_ = registry.nextActivation++;
  // Drops any earlier entry for this camera, so it is listed once.
  std::erase_if(registry.enabled, [this](const Ref<VirtualCameraBase>& r) { return !r || r.Get() == this; });
  registry.enabled.emplace_back(this);
  // A camera that was off holds an old state; without this it would damp from there instead of
  // snapping.
  InvalidatePreviousState();
}

void VirtualCameraBase::OnDisable() {
  std::erase_if(Registry().enabled, [this](const Ref<VirtualCameraBase>& r) { return !r || r.Get() == this; });
}

}  // namespace Engine
