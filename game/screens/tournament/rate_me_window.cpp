/*
 * Gives the popup its show and hide calls, which do nothing when the Ref finds no window.
 */
#include "game/screens/tournament/rate_me_window.h"

namespace Game::Screens {

void RateMeWindow::Init() {
  ::Engine::Ref<RateMeWindow> self(this);
  popup.showWindow = [self] {
    if (auto* window = self.Get()) window->Show();
  };
  popup.hideWindow = [self] {
    if (auto* window = self.Get()) window->Hide();
  };
}

}  // namespace Game::Screens
