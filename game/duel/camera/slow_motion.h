#pragma once

#include "engine/core/event.h"
#include "engine/scene/behaviour.h"

namespace Game::SlowMotion {

// Slow motion when a trap goes off after the player won: a shorter physics step and a smaller time
// scale for `duration` real seconds, then both back.
class SlowMotion : public ::Engine::Behaviour {
 public:
  enum class TriggerWhen { BossFight = 0, BossAndSpecialFights = 1, AllFights = 2 };

  TriggerWhen triggerWhen = TriggerWhen::BossFight;
  // Time scale during slow motion (scene value).
  float slowMotionFactor = 0.3f;
  // Real seconds.
  float duration = 1.0f;
  float slowMotionFixedDeltaTime = 0.01f;
  // The physics step at creation.
  float defaultFixedDeltaTime = 0.02f;
  bool isSlowMotion = false;
  float slowMotionTimeElapsed = 0.0f;

 protected:
  void Awake() override;
  void Update() override;
  // Never leaves the game slowed down.
  void OnDestroy() override;

 private:
  void OnTrapPlayed();
  bool FightQualifies() const;
  void EndSlowMotion();

  ::Engine::Connection trapPlayed_;
};

}  // namespace Game::SlowMotion
