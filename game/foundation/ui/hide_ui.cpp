/*
 * Polls touches and the H key each frame and flips the canvas once per gesture.
 */
#include "game/foundation/ui/hide_ui.h"

#include "engine/input/input.h"

namespace Game::Level {

void HideUi::Toggle() {
  if (auto* target = canvas.Get()) target->SetEnabled(!target->Enabled());
}

void HideUi::Update() {
  const bool gesture =
      ::Engine::Input::TouchCount() >= kTouchesToToggle || ::Engine::Input::GetKeyDown(::Engine::KeyCode::H);
  if (!gesture) {
    // A frame without the gesture re-arms the toggle.
    canToggle = true;
    return;
  }
  if (!canToggle) return;
  Toggle();
  canToggle = false;
}

}  // namespace Game::Level
