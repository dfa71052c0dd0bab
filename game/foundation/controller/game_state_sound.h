#pragma once

#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/scene/behaviour.h"
#include "game/foundation/controller/game_controller.h"

// Plays its sound when the state becomes one of validStates; on any other state it stops the sound
// when StopOnInvalidState. It listens only while enabled.
class GameStateSound : public Engine::Behaviour {
 public:
  std::string sound;
  std::vector<GameState> validStates;
  bool StopOnInvalidState = false;

  GameStateSound() = default;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void StateChanged(GameState state, const GameController::StateArgs& args);

  Engine::Connection stateChanged_;
};
