#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/ref.h"
#include "game/foundation/singletons/scene_singleton.h"

namespace Game::Level {

// The interface's one-shot sounds, played over each other on one audio source; the global audio
// switch silences them through the listener.
class UiSounds : public Utils::SceneSingleton<UiSounds> {
 public:
  enum class SoundType { Upgrade1 = 0, Upgrade2 = 1, Upgrade3 = 2, PlayButton = 3, PlayCoins = 4 };

  std::shared_ptr<::Engine::AudioClip> upgrade1;
  std::shared_ptr<::Engine::AudioClip> upgrade2;
  std::shared_ptr<::Engine::AudioClip> upgrade3;
  std::shared_ptr<::Engine::AudioClip> button;
  std::shared_ptr<::Engine::AudioClip> coins;

  UiSounds() = default;
  UiSounds(const UiSounds& other);

  // A value outside the kinds plays nothing.
  void Play(SoundType type);
  void PlayUpgrade1() { PlayClip(upgrade1); }
  void PlayUpgrade2() { PlayClip(upgrade2); }
  void PlayUpgrade3() { PlayClip(upgrade3); }
  void PlayButton() { PlayClip(button); }
  void PlayCoins() { PlayClip(coins); }

 protected:
  void Start() override;

 private:
  void PlayClip(const std::shared_ptr<::Engine::AudioClip>& clip);

  ::Engine::Ref<::Engine::AudioSource> audioSource_;
};

}  // namespace Game::Level
