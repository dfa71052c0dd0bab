#include "game/foundation/widgets/ui_sounds.h"

namespace Game::Level {

UiSounds::UiSounds(const UiSounds& other)
    : SceneSingleton(other),
      upgrade1(other.upgrade1),
      upgrade2(other.upgrade2),
      upgrade3(other.upgrade3),
      button(other.button),
      coins(other.coins) {}

void UiSounds::Start() { audioSource_ = GetComponent<::Engine::AudioSource>(); }

void UiSounds::Play(SoundType type) {
  switch (type) {
    case SoundType::Upgrade1: return PlayUpgrade1();
    case SoundType::Upgrade2: return PlayUpgrade2();
    case SoundType::Upgrade3: return PlayUpgrade3();
    case SoundType::PlayButton: return PlayButton();
    case SoundType::PlayCoins: return PlayCoins();
  }
}

void UiSounds::PlayClip(const std::shared_ptr<::Engine::AudioClip>& clip) {
  // A call before the first frame takes the source then rather than losing the sound: the top bar
  // may pay out while the scene is still starting.
  if (!audioSource_) audioSource_ = GetComponent<::Engine::AudioSource>();
  if (auto* audio = audioSource_.Get(); audio != nullptr && clip) audio->PlayOneShot(clip);
}

}  // namespace Game::Level
