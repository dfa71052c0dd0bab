#pragma once

#include "game/foundation/windows/window.h"
#include "game/screens/tournament/rate_me.h"

namespace Game::Screens {

// The rate popup's window: `RateMePopUp` shows and hides it, and hears of it.
class RateMeWindow : public ::Utils::UI::Window {
 public:
  RateMePopUp popup;

 protected:
  void Init() override;
  void OnShown() override { popup.Shown(); }
  void OnHidden() override { popup.Hidden(); }
};

}  // namespace Game::Screens
