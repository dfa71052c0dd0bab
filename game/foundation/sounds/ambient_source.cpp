/*
 * Plays the clip of its own audio component through a voice found among its children. Every
 * control call goes through Voice, which finds and prepares the voice on first use and logs an
 * error if there is none.
 */
#include "game/foundation/sounds/ambient_source.h"

#include "engine/audio/audio_source.h"
#include "engine/core/console.h"

SoundSourceItem* AmbientSource::Voice() {
  if (auto* voice = voice_.Get()) return voice;
  auto* voice = GameObject().GetComponentInChildren<SoundSourceItem>(true);
  if (voice == nullptr) {
    Engine::Console::Error("AmbientSource " + GameObject().Name() + " has no voice below it", this);
    return nullptr;
  }
  // An ambient voice belongs to no pool: its end only puts it back in place under this source.
  voice->Init(Utils::NodePoolItem::ReturningToPool([](Utils::NodePoolItem&) {}));
  // Kept only after Init, so each voice is prepared once and looked up again only if it is gone.
  voice_ = voice;
  return voice;
}

void AmbientSource::Play(float fadeDuration) {
  auto* audio = GetComponent<Engine::AudioSource>();
  auto* voice = Voice();
  if (audio == nullptr || voice == nullptr) return;
  voice->Play(audio->Clip(), audio->Volume(), fadeDuration, nullptr);
}

void AmbientSource::Stop(float fadeDuration) {
  if (auto* voice = Voice()) voice->Stop(fadeDuration);
}

void AmbientSource::Pause() {
  if (auto* voice = Voice()) voice->Pause();
}

void AmbientSource::UnPause() {
  if (auto* voice = Voice()) voice->UnPause();
}

// The configured volume, not the level a fade has reached; 0 without an audio component.
float AmbientSource::Volume() const {
  auto* audio = GetComponent<Engine::AudioSource>();
  return audio != nullptr ? audio->Volume() : 0.0f;
}
