#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/audio/audio_data.h"
#include "engine/core/object.h"

namespace Engine {

// A sound asset: decoded samples and what they are. Clips are shared (sources, one-shots and the
// mixing thread may all hold the same one); the samples never change after loading, which is what
// lets the device thread read them without a lock.
class AudioClip : public Object {
 public:
  // A clip made in code, for generated tones and tests. Invalid data (no channels, no rate, a sample
  // count that is not a whole number of frames) gives an empty clip after an error log.
  static std::shared_ptr<AudioClip> Create(std::string name, AudioData data);
  // Decodes WAV or Ogg Vorbis, chosen by the bytes' content. Unreadable data: error log, null.
  static std::shared_ptr<AudioClip> FromBytes(std::string name, std::span<const std::uint8_t> bytes);
  // A packaged resource by path without extension ("Sounds/Click"). Missing or unreadable: error
  // log, null.
  static std::shared_ptr<AudioClip> Load(std::string_view path);
  // Reads and decodes on the worker pool; `done` runs on the main thread with the clip or null.
  static void LoadAsync(std::string_view path, std::function<void(std::shared_ptr<AudioClip>)> done);

  explicit AudioClip(std::string name, std::shared_ptr<const AudioData> data);

  double Length() const { return data_->LengthSeconds(); }
  std::size_t Samples() const { return data_->FrameCount(); }
  int Channels() const { return data_->channels; }
  int Frequency() const { return data_->frequency; }

  const std::shared_ptr<const AudioData>& Data() const { return data_; }

 private:
  std::shared_ptr<const AudioData> data_;
};

// The decode behind FromBytes, usable off the main thread: empty with the reason in `error`.
std::optional<AudioData> DecodeAudio(std::span<const std::uint8_t> bytes, std::string& error);

}  // namespace Engine
