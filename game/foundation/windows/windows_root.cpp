/*
 * Awake writes the canvas settings, then connects to each window before it sets the window up and
 * hides it, so that shows and hides raised on the way already reach the list. The two handlers
 * made in Follow are the code that changes shownWindows_; the other methods read it.
 */
#include "game/foundation/windows/windows_root.h"

#include <algorithm>

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"

namespace Utils::UI {

void WindowsRoot::Awake() {
  ApplyConfig();
  for (Window* window : GameObject().GetComponentsInChildren<Window>(true)) {
    Follow(*window);
    // A window that initialised itself in its own creation step is only hidden here.
    if (!window->autoInitialize) window->Initialize();
    window->Hide(false);
  }
}

void WindowsRoot::ApplyConfig() {
  if (auto* canvas = GameObject().GetComponent<::Engine::Canvas>()) canvas->planeDistance = uiConfig.planeDistance;
  if (auto* scaler = GameObject().GetComponent<::Engine::CanvasScaler>()) {
    scaler->uiScaleMode = uiConfig.uiScaleMode;
    scaler->referenceResolution = uiConfig.referenceResolution;
    scaler->screenMatchMode = uiConfig.screenMatchMode;
    scaler->matchWidthOrHeight = std::clamp(uiConfig.matchWidthOrHeight, 0.0f, 1.0f);
  }
}

void WindowsRoot::Follow(Window& window) {
  connections_.push_back(window.Shown.Connect([this](Window& shown) {
    // A window that raises Shown twice in a row still has one entry.
    if (std::find(shownWindows_.begin(), shownWindows_.end(), &shown) == shownWindows_.end()) {
      shownWindows_.emplace_back(&shown);
    }
  }));
  connections_.push_back(window.Hidden.Connect([this](Window& hidden) {
    // Entries whose window is gone are dropped on the same pass.
    std::erase_if(shownWindows_, [&](const ::Engine::Ref<Window>& entry) { return !entry || entry == &hidden; });
  }));
}

void WindowsRoot::HideAllWindows() {
  // The loop runs over a copy, because Hide can raise Hidden, whose handler erases from
  // shownWindows_ and would invalidate the iteration.
  const auto shown = shownWindows_;
  for (const auto& window : shown) {
    if (auto* alive = window.Get()) alive->Hide();
  }
}

std::vector<Window*> WindowsRoot::ShownWindows() const {
  std::vector<Window*> shown;
  for (const auto& window : shownWindows_) {
    if (auto* alive = window.Get()) shown.push_back(alive);
  }
  return shown;
}

}  // namespace Utils::UI
