/*
 * Slows the global clock for a while when a trap is played in a qualifying fight that the player
 * has won, then restores normal speed. The trap event starts it, and Update counts its length and
 * ends it.
 */
#include "game/duel/camera/slow_motion.h"

#include "engine/time/time.h"
#include "game/duel/level/duel_level.h"
#include "game/duel/match/versus_manager.h"
#include "game/duel/traps/trap_base.h"

namespace Game::SlowMotion {

void SlowMotion::Awake() {
  // Read before this component changes the step, since EndSlowMotion restores this value.
  defaultFixedDeltaTime = ::Engine::Time::FixedDeltaTime();
  trapPlayed_ = Trap::TrapBase::Played.Connect([this] { OnTrapPlayed(); });
}

bool SlowMotion::FightQualifies() const {
  auto* level = Level::IDuelLevel::Instance();
  if (level == nullptr) return false;
  switch (triggerWhen) {
    case TriggerWhen::AllFights:
      return true;
    case TriggerWhen::BossAndSpecialFights:
      return level->IsCurrentOpponentBoss() || level->IsSpecialLevelNow();
    case TriggerWhen::BossFight:
      return level->IsCurrentOpponentBoss();
  }
  return false;
}

void SlowMotion::OnTrapPlayed() {
  if (!FightQualifies()) return;
  auto* level = Level::IDuelLevel::Instance();
  auto* match = level != nullptr ? level->VersusManager() : nullptr;
  if (match == nullptr || !match->IsPlayerWon()) return;
  // A further trap during slow motion does not reset the elapsed time, so it does not prolong the
  // effect.
  isSlowMotion = true;
  ::Engine::Time::SetFixedDeltaTime(slowMotionFixedDeltaTime);
  ::Engine::Time::SetTimeScale(slowMotionFactor);
}

void SlowMotion::Update() {
  if (!isSlowMotion) return;
  // Real seconds: the slowed clock would stretch the slow motion by its own factor.
  slowMotionTimeElapsed += ::Engine::Time::UnscaledDeltaTime();
  if (slowMotionTimeElapsed >= duration) EndSlowMotion();
}

void SlowMotion::EndSlowMotion() {
  ::Engine::Time::SetTimeScale(1.0f);
  ::Engine::Time::SetFixedDeltaTime(defaultFixedDeltaTime);
  // Cleared so the next slow motion gets its full duration.
  slowMotionTimeElapsed = 0.0f;
  isSlowMotion = false;
}

void SlowMotion::OnDestroy() {
  trapPlayed_.Disconnect();
  // The time scale is global and would stay slowed after this object is gone.
  if (isSlowMotion) EndSlowMotion();
}

}  // namespace Game::SlowMotion
