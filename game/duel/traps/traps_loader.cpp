/*
 * Hands out loader slots for trap objects and takes them back. Load picks a slot through
 * TakeLoader, marks it held and starts the work; the callbacks then deliver the trap or release
 * the slot. held_ and loadersQueue_ refer to the same slots as loaders_, so Release clears a slot
 * from both before unloading it.
 */
#include "game/duel/traps/traps_loader.h"

#include <algorithm>

#include "engine/core/console.h"
#include "engine/scene/scene_object.h"
#include "game/duel/traps/trap_base.h"
#include "game/duel/traps/trap_load_setting.h"
#include "game/foundation/resources/resource_object_loader.h"

namespace Game::Trap {

void TrapsLoader::OnCreated() {
  SceneSingleton::OnCreated();
  loaders_.clear();
  for (auto* loader : GameObject().GetComponentsInChildren<Utils::ResourceObjectLoader>(true)) loaders_.emplace_back(loader);
}

bool TrapsLoader::IsHeld(const Utils::ResourceObjectLoader& loader) const {
  // Compares addresses, so two slots loaded from the same path stay distinct.
  return std::any_of(held_.begin(), held_.end(), [&](const auto& ref) { return ref.Get() == &loader; });
}

// A free slot first; else the oldest load that no chunk holds any more.
Utils::ResourceObjectLoader* TrapsLoader::TakeLoader() {
  for (auto& ref : loaders_) {
    auto* loader = ref.Get();
    if (loader != nullptr && !loader->IsLoaded() && !loader->IsLoading() && !IsHeld(*loader)) return loader;
  }
  for (auto it = loadersQueue_.begin(); it != loadersQueue_.end(); ++it) {
    auto* loader = it->Get();
    if (loader == nullptr || IsHeld(*loader)) continue;
    // Taken out of the queue because Load appends the slot again, which keeps the queue in load
    // order.
    loadersQueue_.erase(it);
    loader->Unload();
    return loader;
  }
  return nullptr;
}

void TrapsLoader::Load(const std::shared_ptr<TrapLoadSetting>& setting, Completed completed, Failed failed) {
  // A null setting and a full pool end the same way: failed is called before Load returns.
  auto* loader = setting ? TakeLoader() : nullptr;
  if (loader == nullptr) {
    if (failed) failed();
    return;
  }
  // Held from the start of the load, so another Load made meanwhile cannot take this slot.
  held_.emplace_back(loader);
  ::Engine::Ref<TrapsLoader> self(this);
  ::Engine::Ref<Utils::ResourceObjectLoader> slot(loader);
  const std::string path = setting->path;
  loader->Load(
      path,
      [self, slot, path, completed, failed](::Engine::SceneObject& object) {
        object.Transform().SetLocalPosition(glm::vec3(0.0f));
        object.Transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        object.SetActive(false);
        // The search must include inactive objects, since this one was deactivated just above.
        auto* trap = object.GetComponentInChildren<TrapBase>(true);
        if (trap == nullptr) {
          ::Engine::Console::Error("TrapsLoader: the object at " + path + " has no trap", self.Get());
          // Both references are tested because the loader or the slot may be gone by the time the
          // callback runs.
          if (self && slot) self->Release(*slot);
          if (failed) failed();
          return;
        }
        if (completed) completed(*trap);
      },
      [self, slot, failed] {
        if (self && slot) self->Release(*slot);
        if (failed) failed();
      });
  // An empty path fails inside Load, before any work was queued.
  if (loader->IsLoading() || loader->IsLoaded()) loadersQueue_.emplace_back(loader);
}

void TrapsLoader::Release(Utils::ResourceObjectLoader& loader) {
  // Empty references are dropped in the same pass, so slots that were destroyed do not stay in the
  // counts.
  std::erase_if(held_, [&](const auto& ref) { return !ref || ref.Get() == &loader; });
  std::erase_if(loadersQueue_, [&](const auto& ref) { return !ref || ref.Get() == &loader; });
  loader.Unload();
}

void TrapsLoader::Unload(TrapBase& trap) {
  for (auto& ref : loaders_) {
    auto* loader = ref.Get();
    auto* object = loader != nullptr ? loader->LoadedObject() : nullptr;
    if (object != nullptr && trap.Transform().IsChildOf(object->Transform())) Release(*loader);
  }
}

void TrapsLoader::UnloadAll() {
  for (auto& ref : loaders_) {
    if (auto* loader = ref.Get()) loader->Unload();
  }
  loadersQueue_.clear();
  held_.clear();
}

}  // namespace Game::Trap
