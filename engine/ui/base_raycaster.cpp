#include "engine/ui/base_raycaster.h"

#include <algorithm>

#include "engine/scene/world.h"

namespace Engine {

namespace {
// The enabled raycasters of one world. Refs, so a raycaster destroyed without being disabled
// cannot be reached.
struct Raycasters {
  std::vector<Ref<BaseRaycaster>> enabled;
};

std::vector<Ref<BaseRaycaster>>& Registry() { return World::Current().Extension<Raycasters>().enabled; }
}  // namespace

std::vector<BaseRaycaster*> BaseRaycaster::All() {
  if (World::TryCurrent() == nullptr) return {};
  auto& registry = Registry();
  std::erase_if(registry, [](const Ref<BaseRaycaster>& ref) { return ref.Get() == nullptr; });
  std::vector<BaseRaycaster*> result;
  result.reserve(registry.size());
  for (auto& ref : registry) result.push_back(ref.Get());
  return result;
}

void BaseRaycaster::OnEnable() { Registry().emplace_back(this); }

void BaseRaycaster::OnDisable() {
  if (World::TryCurrent() == nullptr) return;
  auto& registry = Registry();
  std::erase_if(registry, [this](const Ref<BaseRaycaster>& ref) { return ref.Get() == this || ref.Get() == nullptr; });
}

}  // namespace Engine
