#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"

class SoundSourceItem;

namespace Game::Car {
struct RewardInfo;
}

// The crowd of the championship stadium: full while the menus show, quieter during a fight, silent
// once the player reaches the top of the ladder.
class SpecialStadiumAmbient : public Engine::Behaviour {
 public:
  static constexpr float kFightFadeDuration = 1.0f;
  static constexpr float kCompletedFadeDuration = 2.0f;

  // With its own clip.
  Engine::Ref<SoundSourceItem> source;
  float fadeInDuration = 1.0f;
  float fadeOutDuration = 1.0f;
  float gameplayVolume = 0.25f;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnMatchPlayed();
  void OnMatchCompleted(const Game::Car::RewardInfo& reward);
  void OnPlayerReachedTop();

  Engine::Connection played_;
  Engine::Connection completed_;
  Engine::Connection reachedTop_;
};
