#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer_group.h"
#include "engine/audio/voice.h"
#include "engine/scene/behaviour.h"

namespace Engine {

// Plays clips on a scene object: one main clip (play, pause, seek, loop) and any number of one-shots
// that overlap it and each other. Playback time runs on the frame loop's unscaled clock, so a
// non-looping clip ends once its length divided by the pitch has passed, with or without a device,
// and the time scale never slows it.
//
// A source plays only while active and enabled: disabling it stops it, and enabling it again plays
// its clip when playOnAwake is set.
class AudioSource : public Behaviour {
 public:
  static constexpr float kMinPitch = -3.0f;
  static constexpr float kMaxPitch = 3.0f;

  AudioSource() = default;
  // A clone takes the settings, not the playback.
  AudioSource(const AudioSource& other);
  ~AudioSource() override;

  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;
  // 0 (flat) to 1 (fully positioned); stored for a spatial output.
  float spatialBlend = 0.0f;
  // Plays on while the listener is paused (interface sounds over a paused game).
  bool ignoreListenerPause = false;
  // The mixer group the source is heard through; none: straight to the listener.
  std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;

  const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
  // A new clip stops the main clip; setting the same clip again changes nothing.
  void SetClip(std::shared_ptr<AudioClip> clip);

  // Starts the main clip: from the beginning when it was playing or paused, else from Time().
  void Play();
  // Stops the main clip and every one-shot, and rewinds.
  void Stop();
  void Pause();
  void UnPause();
  // The main clip or a one-shot is playing (a paused source is not).
  bool IsPlaying() const;

  // Seconds into the main clip. Setting seeks, clamped to the clip.
  double Time() const { return main_.time; }
  void SetTime(double seconds);

  // The playback rate: 2 plays twice as fast and an octave higher. Clamped to [-3, 3].
  float Pitch() const { return pitch_; }
  void SetPitch(float pitch);
  // Clamped to [0, 1].
  float Volume() const { return volume_; }
  void SetVolume(float volume);

  // Plays the clip once over whatever else this source plays, at volume × volumeScale.
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);

  // Moves playback on by `seconds` of unscaled time; the audio system calls it each frame.
  void Advance(double seconds);
  // Appends what this source makes heard now, for the output.
  void CollectVoices(std::vector<Voice>& voices, float listenerVolume) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Playback {
    std::shared_ptr<const AudioData> data;
    double time = 0.0;
    float volumeScale = 1.0f;
    std::uint64_t id = 0;
    std::uint64_t cue = 0;
    bool playing = false;
    bool paused = false;
  };

  bool CanPlay(const char* what) const;
  // Whether the playback is still going after the step.
  bool Step(Playback& playback, double seconds, bool looping) const;
  float Gain(float listenerVolume) const;

  std::shared_ptr<AudioClip> clip_;
  float pitch_ = 1.0f;
  float volume_ = 1.0f;
  Playback main_;
  std::vector<Playback> oneShots_;
  bool registered_ = false;
};

}  // namespace Engine
