/*
 * Holds the playback state of one sound-playing component and turns it into voices. The main clip
 * and the one-shots share one kind of record, each with its own data, position and voice id, so
 * they run and end independently. The audio system calls Advance before CollectVoices, so a
 * playback that ends in a frame yields no voice in it. Play and PlayOneShot work only between
 * OnEnable and OnDisable, which keep registered_ in step with the system's list.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/console.h"

namespace Engine {
namespace {

// Sums of frame deltas such as 0.1 × 10 fall a hair short of 1; the end test allows for it, as the
// frame loop's fixed-step test does.
constexpr double kEndTolerance = 1e-9;
// Must contain {0}: CanPlay replaces what find returns, and with no match replace would throw.
constexpr const char* kDisabledSource = "An audio source that is not active and enabled cannot {0}.";

// Ids start at 1 and are shared by all sources, which leaves 0 to an empty Playback.
std::uint64_t NextVoiceId() {
  static std::uint64_t next = 0;
  return ++next;
}

}  // namespace

// registered_ stays false in the clone, so it cannot play until its own OnEnable has run.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other),
      loop(other.loop),
      mute(other.mute),
      playOnAwake(other.playOnAwake),
      spatialBlend(other.spatialBlend),
      ignoreListenerPause(other.ignoreListenerPause),
      outputAudioMixerGroup(other.outputAudioMixerGroup),
      clip_(other.clip_),
      pitch_(other.pitch_),
      volume_(other.volume_) {}

AudioSource::~AudioSource() {
  if (registered_) AudioSystem::Instance().Unregister(*this);
}

void AudioSource::OnEnable() {
  AudioSystem::Instance().Register(*this);
  // Set before Play, because CanPlay refuses while this is false.
  registered_ = true;
  if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() {
  Stop();
  AudioSystem::Instance().Unregister(*this);
  registered_ = false;
}

bool AudioSource::CanPlay(const char* what) const {
  if (registered_) return true;
  std::string message(kDisabledSource);
  message.replace(message.find("{0}"), 3, what);
  Console::Warning(message, this);
  return false;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  if (clip == clip_) return;
  // One-shots hold their own data and run on; only the main clip is dropped.
  main_ = Playback{};
  clip_ = std::move(clip);
}

void AudioSource::Play() {
  if (!clip_ || !CanPlay("play")) return;
  // A stopped or finished clip has had its data reset, so it counts as a restart; only a position
  // set through SetTime while idle survives into Play.
  const bool restart = main_.playing || main_.paused || main_.data != clip_->Data();
  const double start = restart ? 0.0 : main_.time;
  main_ = Playback{clip_->Data(), start, 1.0f, NextVoiceId(), 0, true, false};
}

void AudioSource::Stop() {
  main_ = Playback{};
  oneShots_.clear();
}

void AudioSource::Pause() {
  if (main_.playing) {
    main_.playing = false;
    main_.paused = true;
  }
  for (auto& shot : oneShots_) {
    if (shot.playing) {
      shot.playing = false;
      shot.paused = true;
    }
  }
}

void AudioSource::UnPause() {
  if (main_.paused) {
    main_.paused = false;
    main_.playing = true;
  }
  for (auto& shot : oneShots_) {
    if (shot.paused) {
      shot.paused = false;
      shot.playing = true;
    }
  }
}

bool AudioSource::IsPlaying() const {
  return main_.playing || std::any_of(oneShots_.begin(), oneShots_.end(), [](const Playback& p) { return p.playing; });
}

void AudioSource::SetTime(double seconds) {
  if (!clip_ || !std::isfinite(seconds)) return;
  // An idle playback is created just to carry the position. Neither playing nor paused is set, so
  // UnPause does not start it.
  if (main_.data != clip_->Data()) main_ = Playback{clip_->Data(), 0.0, 1.0f, NextVoiceId(), 0, false, false};
  main_.time = std::clamp(seconds, 0.0, clip_->Length());
  // The id stays while the cue changes, which marks a jump within the same voice.
  ++main_.cue;
}

void AudioSource::SetPitch(float pitch) { pitch_ = std::isfinite(pitch) ? std::clamp(pitch, kMinPitch, kMaxPitch) : 1.0f; }

void AudioSource::SetVolume(float volume) { volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f; }

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  if (!clip || !CanPlay("play a one-shot")) return;
  // There is no upper limit, so a scale of 2 doubles the source's volume. A negative or non-finite
  // scale gives a silent shot that still runs its length.
  const float scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f;
  oneShots_.push_back(Playback{clip->Data(), 0.0, scale, NextVoiceId(), 0, true, false});
}

bool AudioSource::Step(Playback& playback, double seconds, bool looping) const {
  const double length = playback.data ? playback.data->LengthSeconds() : 0.0;
  // Comes before the looping branch so that fmod never divides by a zero length.
  if (length <= 0.0) return false;
  playback.time += seconds * pitch_;
  if (looping) {
    if (playback.time >= length || playback.time < 0.0) {
      // In a 2 s clip, 2.2 wraps to 0.2. Played backwards, -0.2 keeps its sign through fmod and
      // becomes 1.8 by adding the length.
      playback.time = std::fmod(playback.time, length);
      if (playback.time < 0.0) playback.time += length;
    }
    return true;
  }
  return playback.time < length - kEndTolerance && playback.time >= 0.0;
}

void AudioSource::Advance(double seconds) {
  // The reset also puts Time() back to 0 and clears the data, so the next Play starts from the
  // beginning.
  if (main_.playing && !Step(main_, seconds, loop)) main_ = Playback{};
  for (auto& shot : oneShots_) {
    if (shot.playing && !Step(shot, seconds, false)) shot.playing = false;
  }
  std::erase_if(oneShots_, [](const Playback& p) { return !p.playing && !p.paused; });
}

float AudioSource::Gain(float listenerVolume) const {
  // Muting only zeroes the gain: the clip keeps advancing and its voice is still collected.
  if (mute) return 0.0f;
  const float route = outputAudioMixerGroup ? outputAudioMixerGroup->Gain() : 1.0f;
  return volume_ * route * listenerVolume;
}

void AudioSource::CollectVoices(std::vector<Voice>& voices, float listenerVolume) const {
  const float gain = Gain(listenerVolume);
  auto add = [&](const Playback& playback, bool looping) {
    if (!playback.playing) return;
    voices.push_back(Voice{playback.id, playback.cue, playback.data, playback.time, pitch_, gain * playback.volumeScale, looping});
  };
  add(main_, loop);
  for (const auto& shot : oneShots_) add(shot, false);
}

}  // namespace Engine
