#pragma once

#include <optional>
#include <vector>

#include "engine/core/event.h"
#include "engine/scene/behaviour.h"
#include "game/foundation/controller/game_controller.h"

// Raises OnTriggered when the state matches one of the listed states (ANY matches every state) and
// OnInvalidState otherwise; on its first frame for the current state, then on every change.
class GameStateTrigger : public Engine::Behaviour {
 public:
  // None: the trigger raises nothing.
  std::optional<std::vector<GameState>> TriggerGameStates;
  Engine::Event<> OnTriggered;
  Engine::Event<> OnInvalidState;

  GameStateTrigger() = default;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void StateChanged(GameState state, const GameController::StateArgs& args);
  void Evaluate(GameState state);

  Engine::Connection stateChanged_;
};
