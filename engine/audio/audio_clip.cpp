/*
 * Turns WAV or Ogg bytes into shared, immutable samples wrapped in an `AudioClip`. The loading
 * functions share one decoder and one error message format, and report failure by logging and
 * giving null. The asynchronous path splits the work: reading and decoding on a worker, then
 * creating the clip, logging and calling back on the main thread.
 */
#include "engine/audio/audio_clip.h"

#include <utility>

#include "engine/audio/ogg_reader.h"
#include "engine/audio/wav_reader.h"
#include "engine/core/console.h"
#include "engine/core/main_thread.h"
#include "engine/core/worker_pool.h"
#include "engine/resources/resources.h"

namespace Engine {
namespace {

constexpr std::string_view kUnreadableClip = "Audio clip '{0}' could not be read: ";

// Puts the name in place of the three characters "{0}" and appends the reason.
std::string UnreadableMessage(std::string_view name, const std::string& reason) {
  std::string message(kUnreadableClip);
  message.replace(message.find("{0}"), 3, name);
  return message + reason;
}

// "Sounds/Click" gives "Click"; a path without a slash is kept whole.
std::string NameFromPath(std::string_view path) {
  const auto slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Touches no `AudioClip` and no log, so `LoadAsync` can run it on a worker. `error` holds the
// reason of whichever step failed, reading or decoding.
std::optional<AudioData> ReadResource(std::string_view path, std::string& error) {
  auto bytes = Resources::LoadBytes(path, error);
  if (!bytes) return std::nullopt;
  return DecodeAudio(*bytes, error);
}

}  // namespace

std::optional<AudioData> DecodeAudio(std::span<const std::uint8_t> bytes, std::string& error) {
  if (LooksLikeWav(bytes)) return ReadWav(bytes, error);
  if (LooksLikeOgg(bytes)) return ReadOgg(bytes, error);
  error = "neither a WAVE nor an Ogg file";
  return std::nullopt;
}

// Null data is replaced by an empty block, because the accessors dereference `data_` without a
// check.
AudioClip::AudioClip(std::string name, std::shared_ptr<const AudioData> data) : data_(std::move(data)) {
  if (!data_) data_ = std::make_shared<const AudioData>();
  SetName(std::move(name));
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, AudioData data) {
  // The channel test must come before the modulo, which would divide by zero for 0 channels. Five
  // samples on 2 channels leave a remainder of 1 and are refused; no samples at all on a valid
  // layout pass.
  if (data.channels < 1 || data.frequency < 1 || data.samples.size() % static_cast<std::size_t>(data.channels) != 0) {
    Console::Error(UnreadableMessage(name, "the samples do not form whole frames of a known layout"));
    data = AudioData{};
  }
  return std::make_shared<AudioClip>(std::move(name), std::make_shared<const AudioData>(std::move(data)));
}

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::string name, std::span<const std::uint8_t> bytes) {
  std::string error;
  auto data = DecodeAudio(bytes, error);
  if (!data) {
    Console::Error(UnreadableMessage(name, error));
    return nullptr;
  }
  return std::make_shared<AudioClip>(std::move(name), std::make_shared<const AudioData>(std::move(*data)));
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view path) {
  std::string error;
  auto data = ReadResource(path, error);
  if (!data) {
    Console::Error(UnreadableMessage(path, error));
    return nullptr;
  }
  return std::make_shared<AudioClip>(NameFromPath(path), std::make_shared<const AudioData>(std::move(*data)));
}

void AudioClip::LoadAsync(std::string_view path, std::function<void(std::shared_ptr<AudioClip>)> done) {
  using Callback = std::function<void(std::shared_ptr<AudioClip>)>;
  // Shared because both the worker's job and the fallback below need it, and `done` can be moved
  // from only once.
  auto callback = std::make_shared<Callback>(std::move(done));
  // Objects belong to the main thread, so the worker only reads and decodes; the clip is made on the
  // main thread where it is used.
  auto work = [path = std::string(path), callback]() {
    std::string error;
    auto data = ReadResource(path, error);
    // Moved into shared ownership here, so passing the result to the main thread copies a pointer
    // and not the samples.
    std::shared_ptr<const AudioData> shared = data ? std::make_shared<const AudioData>(std::move(*data)) : nullptr;
    PostToMainThread([path, callback, shared = std::move(shared), error]() {
      std::shared_ptr<AudioClip> clip;
      if (shared) {
        clip = std::make_shared<AudioClip>(NameFromPath(path), shared);
      } else {
        Console::Error(UnreadableMessage(path, error));
      }
      // An empty `done` is allowed; the clip is then simply dropped.
      if (*callback) (*callback)(std::move(clip));
    });
  };
  // When the pool does not take the job, the caller still gets its answer, a null clip, by way of
  // the main thread.
  if (!WorkerPool::Shared().Post(std::move(work))) {
    PostToMainThread([callback]() {
      if (*callback) (*callback)(nullptr);
    });
  }
}

}  // namespace Engine
