#pragma once

#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"
#include "game/foundation/windows/ui_config.h"
#include "game/foundation/windows/window.h"

namespace Utils::UI {

// A root over a canvas of windows: applies its canvas settings, initialises the windows below it
// that do not initialise themselves, starts them all hidden and keeps the list of shown ones.
class WindowsRoot : public ::Engine::Behaviour {
 public:
  WindowsRoot() = default;
  // The copy follows its own windows, found at its own creation.
  WindowsRoot(const WindowsRoot& other) : Behaviour(other), uiConfig(other.uiConfig) {}

  UIConfig uiConfig;

  // Hides every shown window, one by one.
  void HideAllWindows();
  std::vector<Window*> ShownWindows() const;

 protected:
  void Awake() override;

 private:
  void ApplyConfig();
  void Follow(Window& window);

  std::vector<::Engine::Ref<Window>> shownWindows_;
  std::vector<::Engine::Connection> connections_;
};

}  // namespace Utils::UI
