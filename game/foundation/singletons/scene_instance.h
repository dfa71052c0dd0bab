#pragma once

#include "engine/core/ref.h"
#include "engine/scene/scene_functions.h"
#include "engine/scene/world.h"

namespace Utils {

// The one T of the loaded scenes, cached. The handle is kept by the current World, so a world
// made after (or inside) another never sees the other's instance, and nothing of it outlives its
// run. Held through a Ref: once the object goes with its scene the handle reads as empty and the
// next call looks the scenes up again instead of handing out a dead component.
//
// Holders keep one of these as a static member for its calls; it has no state of its own.
template <typename T>
class SceneInstance {
 public:
  // The cached instance, else the first active T of the loaded scenes (cached); may be null.
  T* Get() const {
    // Outside a world there are no scenes to look in (a component's destructor after shut-down).
    ::Engine::World* world = ::Engine::World::TryCurrent();
    if (world == nullptr) return nullptr;
    ::Engine::Ref<T>& instance = world->Extension<Slot>().instance;
    if (T* cached = instance.Get()) return cached;
    instance = ::Engine::FindObjectOfType<T>();
    return instance.Get();
  }
  // The instance held now, without looking the scenes up.
  T* Cached() const {
    ::Engine::World* world = ::Engine::World::TryCurrent();
    Slot* slot = world != nullptr ? world->FindExtension<Slot>() : nullptr;
    return slot != nullptr ? slot->instance.Get() : nullptr;
  }
  void Set(T* instance) const {
    if (::Engine::World* world = ::Engine::World::TryCurrent()) world->Extension<Slot>().instance = instance;
  }

 private:
  // One per T and world.
  struct Slot {
    ::Engine::Ref<T> instance;
  };
};

}  // namespace Utils
