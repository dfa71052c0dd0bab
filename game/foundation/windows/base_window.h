#pragma once

#include "game/foundation/windows/window.h"

namespace Utils::UI {

// A window with nothing of its own: scenes use it where the window's events are all they need.
class BaseWindow : public Window {
 public:
  BaseWindow() = default;
};

}  // namespace Utils::UI
