/*
 * Decodes a complete in-memory Ogg Vorbis stream into interleaved float samples using stb_vorbis.
 * ReadOgg opens the decoder, checks the layout, then appends fixed-size chunks until the decoder
 * has no more frames. Each refusal sets the error text and returns nothing, so partly decoded
 * samples never reach the caller.
 */
#include "engine/audio/ogg_reader.h"

#include <climits>
#include <memory>
#include <cstring>

// The decoder is a single-file library: this is the one translation unit that compiles its body.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmisleading-indentation"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wunused-variable"
#pragma GCC diagnostic ignored "-Wtype-limits"
#pragma GCC diagnostic ignored "-Wshadow"
#undef STB_VORBIS_HEADER_ONLY
#define STB_VORBIS_NO_PUSHDATA_API
#define STB_VORBIS_NO_STDIO
#include <stb/stb_vorbis.h>
#pragma GCC diagnostic pop

namespace Engine {
namespace {

// Refuse streams that claim more than an hour of audio: a corrupt length must not make us try to
// allocate gigabytes.
constexpr unsigned kMaxFrames = 3600u * 192000u;

// Lets the unique_ptr close the decoder on every return path, including the early refusals.
struct VorbisCloser {
  void operator()(stb_vorbis* v) const { stb_vorbis_close(v); }
};

}  // namespace

// Tests only the mark that opens an Ogg page, and the size first so that memcmp stays in bounds.
// An Ogg file with another codec passes here and is refused when ReadOgg opens it.
bool LooksLikeOgg(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

std::optional<AudioData> ReadOgg(std::span<const std::uint8_t> bytes, std::string& error) {
  // The decoder takes the length as an int, so a larger size would not survive the cast below.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    error = "the stream is too large";
    return std::nullopt;
  }
  int code = 0;
  // The decoder reads from the caller's bytes without copying them, so they must stay valid until
  // it closes at the end of this function.
  std::unique_ptr<stb_vorbis, VorbisCloser> vorbis(
      stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &code, nullptr));
  if (!vorbis) {
    error = "not a readable Ogg Vorbis stream (decoder error " + std::to_string(code) + ")";
    return std::nullopt;
  }
  const stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());
  if (info.channels < 1 || info.channels > 8 || info.sample_rate == 0) {
    error = "unsupported stream layout";
    return std::nullopt;
  }
  AudioData audio;
  audio.channels = info.channels;
  audio.frequency = static_cast<int>(info.sample_rate);
  // The declared length only sizes the first allocation; the decode loop decides the real one.
  const unsigned declared = stb_vorbis_stream_length_in_samples(vorbis.get());
  // Widened before multiplying, because a large frame count times 8 channels can exceed 32 bits.
  if (declared > 0 && declared < kMaxFrames) audio.samples.reserve(static_cast<std::size_t>(declared) * info.channels);
  constexpr int kChunkFrames = 4096;
  std::vector<float> chunk(static_cast<std::size_t>(kChunkFrames) * info.channels);
  for (;;) {
    // The size passed in counts floats, but the result counts frames per channel. In stereo the
    // chunk holds 8192 floats, and a return of 4096 means all of them were filled.
    const int frames = stb_vorbis_get_samples_float_interleaved(vorbis.get(), info.channels, chunk.data(),
                                                                static_cast<int>(chunk.size()));
    if (frames <= 0) break;
    audio.samples.insert(audio.samples.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(frames) * info.channels);
    // Checked after each append, so the samples overshoot the limit by at most one chunk even when
    // the declared length is wrong.
    if (audio.FrameCount() > kMaxFrames) {
      error = "the stream is longer than an hour";
      return std::nullopt;
    }
  }
  // A stream can open with valid headers and still yield no frames.
  if (audio.samples.empty()) {
    error = "the stream holds no audio";
    return std::nullopt;
  }
  return audio;
}

}  // namespace Engine
