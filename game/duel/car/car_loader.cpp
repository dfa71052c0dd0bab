#include "game/duel/car/car_loader.h"

#include <algorithm>
#include <string>

#include "engine/core/console.h"
#include "engine/scene/scene_object.h"
#include "game/duel/car/car_load_setting.h"
#include "game/duel/car/car_object.h"
#include "game/foundation/resources/resource_object_loader.h"

namespace Game::Car {

void CarLoader::Awake() { Loaders(); }

// Found once, inactive slots too: a slot stays a slot while its model is switched off.
std::vector<::Engine::Ref<Utils::ResourceObjectLoader>>& CarLoader::Loaders() {
  if (!loadersFound_) {
    loadersFound_ = true;
    for (auto* loader : GameObject().GetComponentsInChildren<Utils::ResourceObjectLoader>(true)) {
      loaders_.emplace_back(loader);
    }
  }
  return loaders_;
}

void CarLoader::Load(const std::shared_ptr<CarLoadSetting>& setting, CompletedCallback completed,
                     FailedCallback failed) {
  if (!setting) {
    if (failed) failed();
    return;
  }
  if (auto* loaded = FindLoaded(setting->path)) {
    if (auto* car = loaded->LoadedObject()->GetComponentInChildren<CarObject>(true)) {
      if (completed) completed(*car);
      return;
    }
  }
  auto* loader = TakeLoader();
  if (!loader) {
    ::Engine::Console::Error(std::string(kNoLoadersMessage), this);
    if (failed) failed();
    return;
  }
  ::Engine::Ref<CarLoader> self(this);
  ::Engine::Ref<Utils::ResourceObjectLoader> slot(loader);
  loader->Load(
      setting->path,
      [self, slot, setting, completed, failed](::Engine::SceneObject& model) {
        model.Transform().SetLocalPosition(glm::vec3(0.0f));
        model.Transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        model.SetActive(false);
        auto* car = model.GetComponentInChildren<CarObject>(true);
        if (!car) {
          ::Engine::Console::Error(std::string(kNoCarObjectMessage) + setting->path);
          if (self && slot) {
            self->Forget(*slot);
            slot->Unload();
          }
          if (failed) failed();
          return;
        }
        car->SetLoadSetting(setting);
        if (completed) completed(*car);
      },
      [self, slot, failed] {
        // The slot has gone back to idle; it no longer holds work that could be evicted.
        if (self && slot) self->Forget(*slot);
        if (failed) failed();
      });
  // An empty path fails inside Load, before any work was queued.
  if (loader->IsLoading() || loader->IsLoaded()) loadersQueue_.emplace_back(loader);
}

Utils::ResourceObjectLoader* CarLoader::FindLoaded(std::string_view path) {
  for (auto& ref : Loaders()) {
    auto* loader = ref.Get();
    if (loader && loader->IsLoaded() && loader->LoadedPath() == path && loader->LoadedObject()) return loader;
  }
  return nullptr;
}

Utils::ResourceObjectLoader* CarLoader::TakeLoader() {
  for (auto& ref : Loaders()) {
    auto* loader = ref.Get();
    if (loader && !loader->IsLoaded() && !loader->IsLoading()) return loader;
  }
  while (!loadersQueue_.empty()) {
    auto oldest = loadersQueue_.front();
    loadersQueue_.pop_front();
    if (auto* loader = oldest.Get()) {
      loader->Unload();
      return loader;
    }
  }
  return nullptr;
}

void CarLoader::Forget(Utils::ResourceObjectLoader& loader) {
  std::erase_if(loadersQueue_, [&](const auto& ref) { return ref.Get() == &loader; });
}

void CarLoader::Unload(const CarLoadSetting& setting) {
  for (auto& ref : Loaders()) {
    auto* loader = ref.Get();
    if (!loader || loader->LoadedPath() != setting.path) continue;
    if (!loader->IsLoaded() && !loader->IsLoading()) continue;
    loader->Unload();
    Forget(*loader);
  }
}

void CarLoader::UnloadAll() {
  for (auto& ref : Loaders()) {
    if (auto* loader = ref.Get()) loader->Unload();
  }
  loadersQueue_.clear();
}

}  // namespace Game::Car
