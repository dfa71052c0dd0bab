/*
 * Looks states up in the showAsPopups list; the form for several states asks the single-state form
 * about each and is false for none.
 */
#include <algorithm>

#include "game/foundation/controller/game_state.h"

bool GameStates::ItIsPopupState(GameState state) {
  return std::find(showAsPopups.begin(), showAsPopups.end(), state) != showAsPopups.end();
}

bool GameStates::ItIsPopupState(std::span<const GameState> states) {
  return std::any_of(states.begin(), states.end(), [](GameState state) { return ItIsPopupState(state); });
}
