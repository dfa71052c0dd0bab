/*
 * Fades the crowd sound in when enabled, and out when disabled or when the player reaches the top.
 */
#include "game/duel/scenery/special_stadium_ambient.h"

#include "game/duel/seams/game_screens.h"
#include "game/foundation/sounds/sound_source_item.h"

void SpecialStadiumAmbient::OnEnable() {
  if (auto* crowd = source.Get()) crowd->Play(1.0f, fadeInDuration);
  // The signal is process-wide and can outlive this object, so the handler holds a Ref and does
  // nothing once the object is gone.
  Engine::Ref<SpecialStadiumAmbient> self(this);
  reachedTop_ = Game::ScreenSignals::OnPlayerReachedTop.Connect([self] {
    if (self) self->OnPlayerReachedTop();
  });
}

void SpecialStadiumAmbient::OnDisable() {
  played_.Disconnect();
  completed_.Disconnect();
  // Dropped here because the next OnEnable connects again.
  reachedTop_.Disconnect();
  if (auto* crowd = source.Get()) crowd->Stop(fadeOutDuration);
}

void SpecialStadiumAmbient::OnMatchPlayed() {
  if (auto* crowd = source.Get()) crowd->Fade(kFightFadeDuration, gameplayVolume);
}

void SpecialStadiumAmbient::OnMatchCompleted(const Game::Car::RewardInfo&) {
  if (auto* crowd = source.Get()) crowd->Fade(kCompletedFadeDuration, 1.0f);
}

void SpecialStadiumAmbient::OnPlayerReachedTop() {
  if (auto* crowd = source.Get()) crowd->Stop(fadeOutDuration);
}
