#pragma once

#include <string_view>

#include "engine/scene/behaviour.h"
#include "game/foundation/singletons/scene_instance.h"

namespace Utils {

// A component that exists once per scene and is found on first use; it is never created here.
template <typename T>
class SceneSingleton : public ::Engine::Behaviour {
 public:
  static constexpr std::string_view SingletonIsNull =
      "An instance of {0} is needed in the scene, but there is none.";

  // The cached instance, else the first active T of the loaded scenes (cached); may be null.
  static T* Instance() { return instance_.Get(); }
  static bool IsInstanceExists() { return Instance() != nullptr; }

 protected:
  SceneSingleton() = default;
  SceneSingleton(const SceneSingleton& other) = default;

  // The most recently created object of the type wins. Overrides call this first.
  virtual void OnCreated() { instance_.Set(static_cast<T*>(this)); }

  void Awake() override { OnCreated(); }

 private:
  static inline SceneInstance<T> instance_;
};

}  // namespace Utils
