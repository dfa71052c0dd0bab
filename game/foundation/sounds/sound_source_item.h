#pragma once

#include <functional>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer_group.h"
#include "engine/audio/audio_source.h"
#include "engine/tween/tween.h"
#include "game/foundation/pools/node_pool_item.h"

// One voice of a sound: an audio component of its own that a sound source hands out from its pool,
// so one sound can overlap itself.
//
// A voice counts as in use from its start until it stops or its clip ends; then it returns to its
// pool by itself on the next frame. A paused voice is still in use: it holds its place and its
// position until it is resumed or stopped.
class SoundSourceItem : public Utils::NodePoolItem {
 public:
  SoundSourceItem() = default;
  // A clone takes nothing of the playback (no fade, not played).
  SoundSourceItem(const SoundSourceItem& other) : NodePoolItem(other) {}

  // Starts the clip (null: the voice's own) at the volume, faded in over fadeDuration when above 0.
  void Play(std::shared_ptr<Engine::AudioClip> clip, float volume, float fadeDuration,
            std::shared_ptr<Engine::AudioMixerGroup> mixerGroup);
  void Play(float volume, float fadeDuration);
  // The voice's own clip at its own volume.
  void Play();
  // 0 stops at once; otherwise fades out, then stops.
  void Stop(float fadeDuration);
  void StopNow();
  // Replaces any running fade (without completing it) by one from the current volume.
  void Fade(float duration, float volume, std::function<void()> onCompleted = {});
  void Pause();
  void UnPause();

  bool Loop() const;
  void SetLoop(bool loop);
  float Pitch() const;
  void SetPitch(float pitch);
  float Volume() const;
  void SetVolume(float volume);
  // Playback position over the clip's length; setting it seeks.
  float Progress() const;
  void SetProgress(float progress);

  bool WasPlayed() const { return wasPlayed_; }
  bool IsPaused() const { return paused_; }
  Engine::AudioSource* Audio() const;

 protected:
  void Update() override;

 private:
  Engine::Tween fadeTween_;
  bool tweenWasPaused_ = false;
  bool wasPlayed_ = false;
  bool paused_ = false;
};
