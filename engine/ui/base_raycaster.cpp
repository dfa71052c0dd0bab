#include "engine/ui/base_raycaster.h"

#include <algorithm>

namespace Engine {

namespace {
// Refs, so a raycaster destroyed with a world that never disabled it cannot be reached.
std::vector<Ref<BaseRaycaster>>& Registry() {
  static std::vector<Ref<BaseRaycaster>> registry;
  return registry;
}
}  // namespace

std::vector<BaseRaycaster*> BaseRaycaster::All() {
  auto& registry = Registry();
  std::erase_if(registry, [](const Ref<BaseRaycaster>& ref) { return ref.Get() == nullptr; });
  std::vector<BaseRaycaster*> result;
  result.reserve(registry.size());
  for (auto& ref : registry) result.push_back(ref.Get());
  return result;
}

void BaseRaycaster::OnEnable() { Registry().emplace_back(this); }

void BaseRaycaster::OnDisable() {
  auto& registry = Registry();
  std::erase_if(registry, [this](const Ref<BaseRaycaster>& ref) { return ref.Get() == this || ref.Get() == nullptr; });
}

}  // namespace Engine
