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
  // Makes this window the instance, for a window that claims the place itself when set up.
  void RegisterInstance() { instance_.Set(static_cast<T*>(this)); }

 private:
  static inline ::Utils::SceneInstance<T> instance_;
};

}  // namespace Utils::UI
