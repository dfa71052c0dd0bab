#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_mixer_group.h"
#include "engine/audio/audio_source.h"
#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"
#include "game/foundation/pools/node_pool.h"
#include "game/foundation/sounds/sound_source_item.h"

// One named sound of the sounds controller (its object's name is the sound's name). Its own audio
// component holds the clip and the settings every voice plays with; the voices are the
// SoundSourceItems below it, cloned when all are busy.
class SoundSource : public Engine::Behaviour {
 public:
  // Sounds started, in order, each time a voice of this one stops or ends.
  std::vector<std::string> nextSounds;
  // false: a request while every voice is busy is dropped instead of cloning a voice.
  bool canInitializePoolObject = true;
  std::shared_ptr<Engine::AudioMixerGroup> mixerGroup;

  SoundSource() = default;
  // A clone gets a pool of its own on first use.
  SoundSource(const SoundSource& other)
      : Behaviour(other),
        nextSounds(other.nextSounds),
        canInitializePoolObject(other.canInitializePoolObject),
        mixerGroup(other.mixerGroup) {}

  // Starts a voice, seeked to progress (0 to 1) of the clip, faded in when fadeDuration is above 0.
  void Play(float fadeDuration, float progress);
  void Stop(float fadeDuration);
  void Pause();
  void UnPause();
  bool IsPlayingAny() const { return !released_.empty(); }
  float Volume() const;

  const std::vector<Engine::Ref<SoundSourceItem>>& Released() const { return released_; }

 private:
  Utils::NodePool<SoundSourceItem>& Pool();
  void VoiceReturned(SoundSourceItem& voice);
  // The voices in use that still exist, so a callback that changes the list cannot upset the walk.
  std::vector<SoundSourceItem*> ReleasedSnapshot() const;

  Utils::NodePool<SoundSourceItem> pool_;
  std::vector<Engine::Ref<SoundSourceItem>> released_;
};
