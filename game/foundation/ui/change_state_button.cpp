/*
 * Turns a click into a state change on the GameController, or into a return to its last state.
 */
#include "game/foundation/ui/change_state_button.h"

#include "game/foundation/controller/game_controller.h"

void ChangeStateButton::Clicked() {
  auto& controller = GameController::Instance();
  if (canSetLastState && controller.CurrentGameState() == stateToChange) {
    controller.SetLastGameState();
  } else {
    controller.SetGameState(stateToChange);
  }
}
