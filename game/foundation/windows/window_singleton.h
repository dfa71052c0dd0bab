#pragma once

#include "game/foundation/singletons/scene_instance.h"
#include "game/foundation/windows/window.h"

namespace Utils::UI {

// A window that exists once per scene, found on first use and never created here.
template <typename T>
class WindowSingleton : public Window {
 public:
  // The cached window, else the first T of the loaded scenes (cached); may be null.
  static T* Instance() { return instance_.Get(); }
  static bool IsInstanceExists() { return Instance() != nullptr; }

 protected:
  WindowSingleton() = default;
  WindowSingleton(const WindowSingleton& other) = default;

 private:
  static inline ::Utils::SceneInstance<T> instance_;
};

}  // namespace Utils::UI
