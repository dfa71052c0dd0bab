#pragma once

#include <string>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"

namespace Engine {
class Animator;
}

namespace Game::Car {
class VersusManager;
}

namespace Game::Level {

// Mirrors the level flow into the level's animator, whose states choose the active virtual camera.
class LevelStateMachine : public ::Engine::Behaviour {
 public:
  std::string playTrigger = "Play";
  std::string continueTrigger = "Continue";
  std::string selectCarTrigger = "Select Car";
  std::string playerWinsTrigger = "Player Wins";
  std::string opponentWinsTrigger = "Opponent Wins";
  std::string changeOpponentTrigger = "Change Opponent";
  std::string playerFarAwayTrigger = "Player Far Away";
  // Nothing sets it.
  std::string restoreTrigger = "Restore";

  void Continue();
  void ChangeOpponent();
  void EnableCarSelectView();

  // The first animator among the children.
  ::Engine::Animator* Animator() const { return animator_.Get(); }

 protected:
  // Finds the animator and the match among the children and follows the match's events.
  void Awake() override;

 private:
  void OnPlayed();
  void OnEndingStarted(bool isPlayerWon);
  void OnPlayerFarAway();
  void SetTrigger(const std::string& trigger);

  ::Engine::Ref<::Engine::Animator> animator_;
  ::Engine::Ref<::Game::Car::VersusManager> versusManager_;
  ::Engine::Connection played_;
  ::Engine::Connection endingStarted_;
  ::Engine::Connection playerFarAway_;
};

}  // namespace Game::Level
