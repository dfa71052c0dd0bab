#include "game/foundation/ui/set_last_state_button.h"

#include <algorithm>

#include "game/foundation/controller/game_controller.h"

namespace CoreUi {

void SetLastStateButton::Clicked() {
  auto& controller = GameController::Instance();
  // Going back ends at home and a vetoed step goes nowhere: a step that leaves the state as it was
  // ends the walk, whatever the list holds.
  const auto ignored = [this](GameState state) { return std::ranges::find(ignoreStates, state) != ignoreStates.end(); };
  GameState before = controller.CurrentGameState();
  controller.SetLastGameState();
  while (controller.CurrentGameState() != before && ignored(controller.CurrentGameState())) {
    before = controller.CurrentGameState();
    controller.SetLastGameState();
  }
}

}  // namespace CoreUi
