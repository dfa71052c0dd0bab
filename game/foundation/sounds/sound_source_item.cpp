/*
 * Runs one pooled voice on the audio component of its own object. Play marks the voice as played,
 * and Update polls until the component is no longer playing, then gives the voice back to its
 * pool; an immediate stop, a finished fade-out and a clip's natural end all share that way back.
 * paused_ keeps Update from taking a paused voice for a finished one. A single tween moves the
 * volume, so a new fade or a stop first kills the one before it.
 */
#include "game/foundation/sounds/sound_source_item.h"

#include <algorithm>

#include "engine/core/console.h"

Engine::AudioSource* SoundSourceItem::Audio() const { return GetComponent<Engine::AudioSource>(); }

void SoundSourceItem::Play(std::shared_ptr<Engine::AudioClip> clip, float volume, float fadeDuration,
                           std::shared_ptr<Engine::AudioMixerGroup> mixerGroup) {
  auto* audio = Audio();
  if (audio == nullptr) {
    Engine::Console::Error("SoundSourceItem " + GameObject().Name() + " has no audio source to play on", this);
    return;
  }
  const auto& wanted = clip ? clip : audio->Clip();
  // A voice already playing the wanted clip is left as it is: the new volume, fade and mixer group
  // are ignored.
  if (wanted && audio->IsPlaying() && audio->Clip() == wanted) return;
  if (clip) audio->SetClip(std::move(clip));
  if (!audio->Clip()) return;
  if (mixerGroup) audio->outputAudioMixerGroup = std::move(mixerGroup);
  paused_ = false;
  audio->Play();
  if (fadeDuration == 0.0f) {
    fadeTween_.Kill();
    audio->SetVolume(volume);
  } else {
    Fade(fadeDuration, volume);
  }
  wasPlayed_ = true;
}

void SoundSourceItem::Play(float volume, float fadeDuration) { Play(nullptr, volume, fadeDuration, nullptr); }

void SoundSourceItem::Play() { Play(Volume(), 0.0f); }

void SoundSourceItem::Stop(float fadeDuration) {
  if (fadeDuration == 0.0f) {
    StopNow();
    return;
  }
  // The stop hangs on the fade's completion, so another Fade that replaces this one midway also
  // cancels the stop.
  Fade(fadeDuration, 0.0f, [this] { StopNow(); });
}

void SoundSourceItem::StopNow() {
  fadeTween_.Kill();
  // With paused_ left on, Update would skip the stopped voice and it would stay out of the pool.
  paused_ = false;
  if (auto* audio = Audio()) audio->Stop();
}

void SoundSourceItem::Fade(float duration, float volume, std::function<void()> onCompleted) {
  fadeTween_.Kill();
  auto* audio = Audio();
  if (audio == nullptr) return;
  fadeTween_ = Engine::Tween::To([audio] { return audio->Volume(); }, [audio](float v) { audio->SetVolume(v); },
                                 volume, duration)
                   .SetTarget(*this);
  if (onCompleted) fadeTween_.OnComplete(std::move(onCompleted));
  tweenWasPaused_ = false;
}

void SoundSourceItem::Pause() {
  auto* audio = Audio();
  if (audio == nullptr || !audio->IsPlaying()) return;
  audio->Pause();
  paused_ = true;
  // Remembered so that UnPause resumes a fade only when this pause interrupted it.
  tweenWasPaused_ = fadeTween_.IsPlaying();
  if (tweenWasPaused_) fadeTween_.Pause();
}

void SoundSourceItem::UnPause() {
  if (!paused_) return;
  paused_ = false;
  if (auto* audio = Audio()) audio->UnPause();
  if (tweenWasPaused_) fadeTween_.Play();
  tweenWasPaused_ = false;
}

bool SoundSourceItem::Loop() const {
  auto* audio = Audio();
  return audio != nullptr && audio->loop;
}

void SoundSourceItem::SetLoop(bool loop) {
  if (auto* audio = Audio()) audio->loop = loop;
}

float SoundSourceItem::Pitch() const {
  auto* audio = Audio();
  return audio != nullptr ? audio->Pitch() : 1.0f;
}

void SoundSourceItem::SetPitch(float pitch) {
  if (auto* audio = Audio()) audio->SetPitch(pitch);
}

float SoundSourceItem::Volume() const {
  auto* audio = Audio();
  return audio != nullptr ? audio->Volume() : 0.0f;
}

void SoundSourceItem::SetVolume(float volume) {
  if (auto* audio = Audio()) audio->SetVolume(volume);
}

float SoundSourceItem::Progress() const {
  auto* audio = Audio();
  // A missing clip or one of zero length gives 0 and avoids the division. 3 seconds into a 12
  // second clip gives 0.25.
  if (audio == nullptr || !audio->Clip() || audio->Clip()->Length() <= 0.0) return 0.0f;
  return static_cast<float>(audio->Time() / audio->Clip()->Length());
}

void SoundSourceItem::SetProgress(float progress) {
  auto* audio = Audio();
  if (audio == nullptr || !audio->Clip()) return;
  // Out-of-range progress is clamped first: on a 12 second clip 0.25 seeks to 3 seconds, and 1.5
  // counts as 1.
  audio->SetTime(std::clamp(progress, 0.0f, 1.0f) * audio->Clip()->Length());
}

void SoundSourceItem::Update() {
  if (!wasPlayed_ || paused_) return;
  auto* audio = Audio();
  if (audio != nullptr && audio->IsPlaying()) return;
  // Cleared first, so the voice is handed back once per start and not again on each later frame.
  wasPlayed_ = false;
  ReturnObjectToPool();
}
