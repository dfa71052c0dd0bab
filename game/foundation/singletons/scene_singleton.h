#pragma once

#include <string_view>

#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_functions.h"
#include "engine/scene/world.h"

namespace Utils {

// A component that exists once per scene and is found on first use; it is never created here.
//
// The instance is held through a Ref, so when the object goes with its scene the handle reads as
// empty and the next call looks the scene up again instead of handing out a dead component.
template <typename T>
class SceneSingleton : public ::Engine::Behaviour {
 public:
  static constexpr std::string_view SingletonIsNull =
      "An instance of {0} is needed in the scene, but there is none.";

  // The cached instance, else the first active T of the loaded scenes (cached); may be null.
  static T* Instance() {
    if (T* cached = instance_.Get()) return cached;
    // Outside a world there are no scenes to look in (a component's destructor after shut-down).
    if (::Engine::World::TryCurrent() == nullptr) return nullptr;
    instance_ = ::Engine::FindObjectOfType<T>();
    return instance_.Get();
  }
  static bool IsInstanceExists() { return Instance() != nullptr; }

 protected:
  SceneSingleton() = default;
  SceneSingleton(const SceneSingleton& other) = default;

  // The most recently created object of the type wins. Overrides call this first.
  virtual void OnCreated() { instance_ = static_cast<T*>(this); }

  void Awake() override { OnCreated(); }

 private:
  static inline ::Engine::Ref<T> instance_;
};

}  // namespace Utils
