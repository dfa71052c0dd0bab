#pragma once

#include <vector>

#include "engine/core/event.h"
#include "engine/scene/behaviour.h"
#include "game/foundation/controller/game_controller.h"

// Keeps its object active exactly in the listed states, from the first state change on; until then
// the object keeps the activity it was built with. It keeps listening while its object is inactive.
class GameStateEnabler : public Engine::Behaviour {
 public:
  std::vector<GameState> activeOnStates;

  GameStateEnabler() = default;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void StateChanged(GameState state, const GameController::StateArgs& args);

  Engine::Connection stateChanged_;
};
