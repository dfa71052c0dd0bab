/*
 * Sets its object's activity on every state change by looking the new state up in activeOnStates;
 * the connection lasts from Awake to OnDestroy.
 */
#include "game/foundation/controller/game_state_enabler.h"

#include <algorithm>

void GameStateEnabler::Awake() {
  stateChanged_ =
      GameController::Instance().OnGameStateChangedEvent.Connect(Engine::Bind(this, &GameStateEnabler::StateChanged));
}

void GameStateEnabler::OnDestroy() { stateChanged_.Disconnect(); }

void GameStateEnabler::StateChanged(GameState state, const GameController::StateArgs&) {
  const bool active = std::find(activeOnStates.begin(), activeOnStates.end(), state) != activeOnStates.end();
  // With an empty list this switches the object off at the first change.
  GameObject().SetActive(active);
}
