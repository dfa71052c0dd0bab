#include "game/foundation/sounds/sound_source.h"

#include <algorithm>

#include "game/foundation/sounds/sounds_controller.h"

Utils::NodePool<SoundSourceItem>& SoundSource::Pool() {
  if (!pool_.IsInited()) {
    pool_.Init(Transform(), [this](SoundSourceItem& voice) { VoiceReturned(voice); });
  }
  return pool_;
}

void SoundSource::Play(float fadeDuration, float progress) {
  auto* audio = GetComponent<Engine::AudioSource>();
  // Without a clip there is nothing to start; taking a voice would leave it in use for ever.
  if (audio == nullptr || !audio->Clip()) return;
  auto& pool = Pool();
  if (!canInitializePoolObject && pool.FreeItems() == 0) return;
  SoundSourceItem& voice = pool.GetItem();
  voice.Play(audio->Clip(), audio->Volume(), fadeDuration, mixerGroup);
  voice.SetLoop(audio->loop);
  voice.SetPitch(audio->Pitch());
  voice.SetProgress(progress);
  released_.emplace_back(&voice);
}

void SoundSource::VoiceReturned(SoundSourceItem& voice) {
  auto it = std::find_if(released_.begin(), released_.end(),
                         [&](const Engine::Ref<SoundSourceItem>& ref) { return ref.Get() == &voice; });
  // The pool also announces the voices it adopts when it is made; those were never in use.
  if (it == released_.end()) return;
  // Taken off the list before the chain starts, so a chain that plays this sound again keeps the
  // voice it is handed.
  released_.erase(it);
  auto* controller = SoundsController::Instance();
  if (controller == nullptr) return;
  const auto chain = nextSounds;
  for (const auto& name : chain) controller->Play(name, 0.0f, false, 0.0f);
}

std::vector<SoundSourceItem*> SoundSource::ReleasedSnapshot() const {
  std::vector<SoundSourceItem*> voices;
  for (const auto& ref : released_) {
    if (auto* voice = ref.Get()) voices.push_back(voice);
  }
  return voices;
}

void SoundSource::Stop(float fadeDuration) {
  for (auto* voice : ReleasedSnapshot()) voice->Stop(fadeDuration);
}

void SoundSource::Pause() {
  for (auto* voice : ReleasedSnapshot()) voice->Pause();
}

void SoundSource::UnPause() {
  for (auto* voice : ReleasedSnapshot()) voice->UnPause();
}

float SoundSource::Volume() const {
  auto* audio = GetComponent<Engine::AudioSource>();
  return audio != nullptr ? audio->Volume() : 0.0f;
}
