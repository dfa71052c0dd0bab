/*
 * Compares the game state with the listed ones and raises one of two events, first from Start and
 * then from each change; both paths meet in Evaluate.
 */
#include "game/foundation/controller/game_state_trigger.h"

#include <algorithm>

void GameStateTrigger::Start() {
  auto& controller = GameController::Instance();
  stateChanged_ = controller.OnGameStateChangedEvent.Connect(Engine::Bind(this, &GameStateTrigger::StateChanged));
  // Covers a state that was set before this component subscribed.
  Evaluate(controller.CurrentGameState());
}

void GameStateTrigger::OnDestroy() { stateChanged_.Disconnect(); }

void GameStateTrigger::StateChanged(GameState state, const GameController::StateArgs&) { Evaluate(state); }

void GameStateTrigger::Evaluate(GameState state) {
  // No list raises nothing, whereas an empty list matches nothing and raises OnInvalidState each
  // time.
  if (!TriggerGameStates) return;
  const bool matches = std::any_of(TriggerGameStates->begin(), TriggerGameStates->end(),
                                   [state](GameState entry) { return entry == state || entry == GameState::ANY; });
  if (matches) {
    OnTriggered.Raise();
  } else {
    OnInvalidState.Raise();
  }
}
