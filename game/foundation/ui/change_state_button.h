#pragma once

#include "engine/scene/behaviour.h"
#include "game/foundation/controller/game_state.h"

// A button's way into a game state; with canSetLastState a second click on the open state goes
// back, so one button opens and closes it.
class ChangeStateButton : public ::Engine::Behaviour {
 public:
  GameState stateToChange = GameState::DREAM_MACHINE;
  bool canSetLastState = false;

  GameState StateToChange() const { return stateToChange; }
  void Clicked();
};
