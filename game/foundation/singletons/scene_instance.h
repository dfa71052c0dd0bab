#pragma once

#include "engine/core/ref.h"
#include "engine/scene/scene_functions.h"
#include "engine/scene/world.h"

namespace Utils {

// The one T of the loaded scenes, cached. Held through a Ref, so when the object goes with its
// scene the handle reads as empty and the next call looks the scenes up again instead of handing
// out a dead component.
template <typename T>
class SceneInstance {
 public:
  // The cached instance, else the first active T of the loaded scenes (cached); may be null.
  T* Get() {
    if (T* cached = instance_.Get()) return cached;
    // Outside a world there are no scenes to look in (a component's destructor after shut-down).
    if (::Engine::World::TryCurrent() == nullptr) return nullptr;
    instance_ = ::Engine::FindObjectOfType<T>();
    return instance_.Get();
  }
  // The instance held now, without looking the scenes up.
  T* Cached() const { return instance_.Get(); }
  void Set(T* instance) { instance_ = instance; }

 private:
  ::Engine::Ref<T> instance_;
};

}  // namespace Utils
