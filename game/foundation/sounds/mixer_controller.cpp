/*
 * Fades two volume parameters of one mixer in opposite directions, each with its own tween that
 * has the mixer as its target.
 */
#include "game/foundation/sounds/mixer_controller.h"

#include <string>

#include "engine/core/console.h"
#include "engine/tween/tween.h"
#include "engine/tween/tweens.h"

void MixerController::SetMixerState(MixerChannel channel, float fadeDuration) {
  if (!mixer) {
    Engine::Console::Warning("MixerController has no mixer to fade", this);
    return;
  }
  // Must come before the new fades: it finds the old ones by their target, and they would
  // otherwise keep writing the same parameters.
  Engine::Tweens::Kill(*mixer);
  FadeParameter(kGamePlayVolume, channel == MixerChannel::GAMEPLAY ? VolumeDBMax : VolumeDBMin, fadeDuration);
  FadeParameter(kGaradgeVolume, channel == MixerChannel::GARADGE ? VolumeDBMax : VolumeDBMin, fadeDuration);
}

void MixerController::FadeParameter(std::string_view parameter, float decibels, float fadeDuration) {
  // The tween holds only a weak reference, so a running fade does not keep the mixer alive.
  std::weak_ptr<Engine::AudioMixer> weak = mixer;
  const std::string name(parameter);
  Engine::Tween::To(
      [weak, name] {
        auto live = weak.lock();
        return live ? live->GetFloat(name).value_or(0.0f) : 0.0f;
      },
      [weak, name](float value) {
        if (auto live = weak.lock()) live->SetFloat(name, value);
      },
      decibels, fadeDuration)
      .SetTarget(*mixer);
}
