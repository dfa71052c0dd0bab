#pragma once

#include "engine/core/event.h"
#include "engine/scene/behaviour.h"
#include "game/foundation/windows/window_listener.h"

namespace Utils::UI {

// Turns its window's calls into bindable events for the scene.
class WindowEventListener : public ::Engine::Behaviour, public IWindowListener {
 public:
  WindowEventListener() = default;

  ::Engine::Event<> Inited;
  ::Engine::Event<> Shown;
  ::Engine::Event<> Hidden;

  void OnInited() override { Inited.Raise(); }
  void OnShow() override { Shown.Raise(); }
  void OnHide() override { Hidden.Raise(); }
};

}  // namespace Utils::UI
