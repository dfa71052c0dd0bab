/*
 * Decodes a RIFF/WAVE buffer into interleaved float samples. ReadWav walks the chunk list, has
 * ReadFormat validate the format chunk and remembers where the sample data lies, and only after
 * the walk does ConvertSamples turn the bytes into floats. The format and data chunks may
 * therefore come in either order. Each refusal returns nullopt with the reason in the error
 * string.
 */
#include "engine/audio/wav_reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

namespace Engine {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
// WAVE_FORMAT_EXTENSIBLE: the real format sits in the first two bytes of the sub-format GUID.
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMaxChannels = 8;
constexpr std::uint32_t kMaxFrequency = 384000;

// Assembled byte by byte in little-endian order, so neither the host's byte order nor the
// alignment of the pointer matters. The caller must have checked that the bytes exist.
std::uint16_t Read16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t Read32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
// The length test comes first, so a buffer too short for the tag gives false without being read.
bool HasTag(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view tag) {
  return at + tag.size() <= bytes.size() && std::memcmp(bytes.data() + at, tag.data(), tag.size()) == 0;
}

struct Format {
  std::uint16_t encoding = 0;
  std::uint16_t channels = 0;
  std::uint32_t frequency = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bitsPerSample = 0;
};

// A returned format has 1 to 8 channels, a nonzero rate and a block size equal to channels times
// sample bytes. ConvertSamples and the frame check in ReadWav divide by that block size and rely
// on it not being zero.
std::optional<Format> ReadFormat(std::span<const std::uint8_t> chunk, std::string& error) {
  if (chunk.size() < 16) {
    error = "the format chunk is shorter than 16 bytes";
    return std::nullopt;
  }
  Format format;
  format.encoding = Read16(chunk.data());
  format.channels = Read16(chunk.data() + 2);
  format.frequency = Read32(chunk.data() + 4);
  format.blockAlign = Read16(chunk.data() + 12);
  format.bitsPerSample = Read16(chunk.data() + 14);
  if (format.encoding == kFormatExtensible) {
    if (chunk.size() < 40) {
      error = "the extensible format chunk is shorter than 40 bytes";
      return std::nullopt;
    }
    // From here on the sub-format is treated like a plain encoding, so the checks below cover both
    // header forms.
    format.encoding = Read16(chunk.data() + 24);
  }
  const bool pcm = format.encoding == kFormatPcm && (format.bitsPerSample == 8 || format.bitsPerSample == 16);
  const bool real = format.encoding == kFormatFloat && format.bitsPerSample == 32;
  if (!pcm && !real) {
    error = "unsupported sample encoding " + std::to_string(format.encoding) + " with " +
            std::to_string(format.bitsPerSample) + " bits";
    return std::nullopt;
  }
  if (format.channels < 1 || format.channels > kMaxChannels) {
    error = "unsupported channel count " + std::to_string(format.channels);
    return std::nullopt;
  }
  if (format.frequency == 0 || format.frequency > kMaxFrequency) {
    error = "unsupported sample rate " + std::to_string(format.frequency);
    return std::nullopt;
  }
  // 16-bit stereo must give 2 * 2 = 4 bytes; another value would make the frame count disagree
  // with the tightly packed stepping in ConvertSamples.
  if (format.blockAlign != format.channels * (format.bitsPerSample / 8)) {
    error = "the block size does not match the channels and sample size";
    return std::nullopt;
  }
  return format;
}

void ConvertSamples(const Format& format, std::span<const std::uint8_t> data, std::vector<float>& out) {
  const std::size_t bytesPerSample = format.bitsPerSample / 8;
  // Whole frames times channels: 12 bytes of 16-bit stereo are 12 / 4 = 3 frames, so 6 floats.
  const std::size_t count = data.size() / format.blockAlign * format.channels;
  out.resize(count);
  const std::uint8_t* p = data.data();
  for (std::size_t i = 0; i < count; ++i, p += bytesPerSample) {
    if (format.encoding == kFormatFloat) {
      float value;
      std::memcpy(&value, p, sizeof value);
      // One NaN or infinity would poison the whole mix; silence it.
      out[i] = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
    } else if (format.bitsPerSample == 8) {
      // 8-bit samples are unsigned with silence at 128: 0 becomes -1, 128 becomes 0 and 255
      // becomes about 0.992.
      out[i] = (static_cast<int>(*p) - 128) / 128.0f;
    } else {
      // The cast restores the sign before scaling: bytes 00 80 read as 0x8000, which is -32768 and
      // becomes -1.
      out[i] = static_cast<std::int16_t>(Read16(p)) / 32768.0f;
    }
  }
}

}  // namespace

bool LooksLikeWav(std::span<const std::uint8_t> bytes) { return HasTag(bytes, 0, "RIFF") && HasTag(bytes, 8, "WAVE"); }

std::optional<AudioData> ReadWav(std::span<const std::uint8_t> bytes, std::string& error) {
  if (bytes.size() < 12 || !LooksLikeWav(bytes)) {
    error = "not a RIFF/WAVE file";
    return std::nullopt;
  }
  // The RIFF size is often wrong in files written by streaming tools; the chunks themselves are
  // what we trust, each checked against the real end of the buffer.
  std::optional<Format> format;
  std::optional<std::span<const std::uint8_t>> data;
  std::size_t at = 12;
  // A chunk header takes 8 bytes, a four-letter tag and a size; a shorter tail ends the walk
  // without an error.
  while (at + 8 <= bytes.size()) {
    const std::uint32_t size = Read32(bytes.data() + at + 4);
    const std::size_t body = at + 8;
    // Compared with the bytes that remain, a subtraction the loop condition keeps from going below
    // zero.
    if (size > bytes.size() - body) {
      error = "chunk '" + std::string(reinterpret_cast<const char*>(bytes.data() + at), 4) + "' runs past the end of the file";
      return std::nullopt;
    }
    auto chunk = bytes.subspan(body, size);
    if (HasTag(bytes, at, "fmt ")) {
      format = ReadFormat(chunk, error);
      if (!format) return std::nullopt;
    } else if (HasTag(bytes, at, "data")) {
      // Only a view into the caller's buffer, so nothing is copied yet. If a file holds several
      // data chunks, the last one is used.
      data = chunk;
    }
    // Chunks are padded to an even size.
    at = body + size + (size & 1u);
  }
  if (!format) {
    error = "no format chunk";
    return std::nullopt;
  }
  if (!data) {
    error = "no data chunk";
    return std::nullopt;
  }
  if (data->size() % format->blockAlign != 0) {
    error = "the data chunk ends inside a sample frame";
    return std::nullopt;
  }
  AudioData audio;
  audio.channels = format->channels;
  audio.frequency = static_cast<int>(format->frequency);
  ConvertSamples(*format, *data, audio.samples);
  return audio;
}

}  // namespace Engine
