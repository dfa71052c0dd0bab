/*
 * Match events and direct calls both end as named triggers on one animator, which Awake has to
 * find, along with the match, before any of them can take effect.
 */
#include "game/duel/level/level_state_machine.h"

#include "engine/animation/animator.h"
#include "engine/core/delegate.h"
#include "engine/scene/scene_object.h"
#include "game/duel/match/versus_manager.h"

namespace Game::Level {

void LevelStateMachine::Continue() { SetTrigger(continueTrigger); }

void LevelStateMachine::ChangeOpponent() { SetTrigger(changeOpponentTrigger); }

void LevelStateMachine::EnableCarSelectView() { SetTrigger(selectCarTrigger); }

void LevelStateMachine::Awake() {
  animator_ = GameObject().GetComponentInChildren<::Engine::Animator>(true);
  versusManager_ = GameObject().GetComponentInChildren<::Game::Car::VersusManager>(true);
  auto* match = versusManager_.Get();
  // Without a match the win, play and far-away triggers are never raised from here, while
  // Continue, ChangeOpponent and EnableCarSelectView still reach the animator found above.
  if (match == nullptr) return;
  played_ = match->Played.Connect(::Engine::Bind(this, &LevelStateMachine::OnPlayed));
  endingStarted_ = match->EndingStarted.Connect(::Engine::Bind(this, &LevelStateMachine::OnEndingStarted));
  playerFarAway_ = match->PlayerFarAway.Connect(::Engine::Bind(this, &LevelStateMachine::OnPlayerFarAway));
}

void LevelStateMachine::OnPlayed() { SetTrigger(playTrigger); }

void LevelStateMachine::OnEndingStarted(bool isPlayerWon) {
  SetTrigger(isPlayerWon ? playerWinsTrigger : opponentWinsTrigger);
}

void LevelStateMachine::OnPlayerFarAway() { SetTrigger(playerFarAwayTrigger); }

void LevelStateMachine::SetTrigger(const std::string& trigger) {
  // A trigger sent before Awake has run, or with no animator among the children, is dropped and
  // not kept for later.
  if (auto* animator = animator_.Get()) animator->SetTrigger(trigger);
}

}  // namespace Game::Level
