#pragma once

#include <memory>
#include <string_view>

#include "engine/audio/audio_mixer.h"
#include "game/foundation/singletons/scene_singleton.h"

// Cross-fades the audio mixer between the gameplay mix and the garage mix.
class MixerController : public Utils::SceneSingleton<MixerController> {
 public:
  enum class MixerChannel { GAMEPLAY = 0, GARADGE = 1 };

  static constexpr std::string_view kGamePlayVolume = "GamePlayVolume";
  static constexpr std::string_view kGaradgeVolume = "GaradgeVolume";

  std::shared_ptr<Engine::AudioMixer> mixer;
  float VolumeDBMin = Engine::AudioMixer::kSilenceDb;
  float VolumeDBMax = 0.0f;

  MixerController() = default;

  // The channel's group fades up to VolumeDBMax and the other down to VolumeDBMin; fades still
  // running from an earlier call are dropped where they are.
  void SetMixerState(MixerChannel channel, float fadeDuration);

 private:
  void FadeParameter(std::string_view parameter, float decibels, float fadeDuration);
};
