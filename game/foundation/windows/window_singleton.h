#pragma once

#include "engine/core/ref.h"
#include "engine/scene/scene_functions.h"
#include "engine/scene/world.h"
#include "game/foundation/windows/window.h"

namespace Utils::UI {

// A window that exists once per scene, found on first use and never created here.
template <typename T>
class WindowSingleton : public Window {
 public:
  // The cached window, else the first T of the loaded scenes (cached); may be null.
  static T* Instance() {
    if (T* cached = instance_.Get()) return cached;
    if (::Engine::World::TryCurrent() == nullptr) return nullptr;
    instance_ = ::Engine::FindObjectOfType<T>();
    return instance_.Get();
  }
  static bool IsInstanceExists() { return Instance() != nullptr; }

 protected:
  WindowSingleton() = default;
  WindowSingleton(const WindowSingleton& other) = default;

 private:
  static inline ::Engine::Ref<T> instance_;
};

}  // namespace Utils::UI
