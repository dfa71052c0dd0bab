/*
 * Builds WAVE files in memory and checks how ReadWav and AudioClip::FromBytes treat them. Bad
 * files come from one good file that each case spoils in its own way; the reader must name the
 * reason, and the clip must return null and log exactly one error. Good files cover the supported
 * encodings and unusual chunk layouts, and their decoded samples are compared with exact
 * fractions.
 */
#include "engine/audio/wav_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "audio_test_support.h"

namespace Engine::Testing {
namespace {

// Writes the low byte first, as WAVE files store numbers. It overwrites bytes in place and never
// grows the vector, so at + 1 must already be inside it.
void Put16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<std::uint8_t>(value);
  bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}
// The low half goes first: 4000 is 0x0FA0 and becomes A0 0F 00 00.
void Put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  Put16(bytes, at, static_cast<std::uint16_t>(value));
  Put16(bytes, at + 2, static_cast<std::uint16_t>(value >> 16));
}

// Offsets in the canonical header that MakeWav writes.
constexpr std::size_t kFmtTag = 12, kFmtSize = 16, kEncoding = 20, kChannels = 22, kRate = 24, kBlockAlign = 32,
                      kBits = 34, kDataTag = 36, kDataSize = 40;

// Two channels of 16 bits make 4 bytes per frame, so the 16 data bytes are 4 whole frames. The
// cases that alter sizes depend on these numbers.
std::vector<std::uint8_t> GoodWav() { return MakeWav(1, 2, 8000, 16, std::vector<std::uint8_t>(16, 0)); }

// The spoil function edits a fresh copy of the good file, and reason is a part of the expected
// error text, not the whole of it.
struct BadHeader {
  const char* name;
  std::function<void(std::vector<std::uint8_t>&)> spoil;
  const char* reason;
};

TEST(WavReader, RefusesBadHeadersWithTheReasonAndTheClipLogsIt) {
  // Each entry aims at one check. For the data that ends inside a frame, both the size field and
  // the file shrink to 14 bytes, so the size check still passes and only 14 % 4 = 2 left-over
  // bytes remain to complain about. Cutting 3 bytes without changing the field hits the size check
  // instead.
  const BadHeader cases[] = {
      {"empty", [](auto& b) { b.clear(); }, "not a RIFF/WAVE"},
      {"shorter than the RIFF header", [](auto& b) { b.resize(11); }, "not a RIFF/WAVE"},
      {"big-endian RIFX", [](auto& b) { std::memcpy(b.data(), "RIFX", 4); }, "not a RIFF/WAVE"},
      {"AVI in a RIFF", [](auto& b) { std::memcpy(b.data() + 8, "AVI ", 4); }, "not a RIFF/WAVE"},
      {"data cut short", [](auto& b) { b.erase(b.end() - 3, b.end()); }, "runs past the end"},
      {"data size beyond the file", [](auto& b) { Put32(b, kDataSize, 0xFFFFFFFFu); }, "runs past the end"},
      {"format chunk too short", [](auto& b) { Put32(b, kFmtSize, 8); }, "shorter than 16"},
      {"format size beyond the file", [](auto& b) { Put32(b, kFmtSize, 4000); }, "runs past the end"},
      {"compressed encoding", [](auto& b) { Put16(b, kEncoding, 2); }, "unsupported sample encoding"},
      {"24-bit samples", [](auto& b) { Put16(b, kBits, 24); }, "unsupported sample encoding"},
      {"float with 16 bits", [](auto& b) { Put16(b, kEncoding, 3); }, "unsupported sample encoding"},
      {"no channels", [](auto& b) { Put16(b, kChannels, 0); }, "channel count"},
      {"too many channels", [](auto& b) { Put16(b, kChannels, 200); }, "channel count"},
      {"zero sample rate", [](auto& b) { Put32(b, kRate, 0); }, "sample rate"},
      {"block size that lies", [](auto& b) { Put16(b, kBlockAlign, 3); }, "block size"},
      {"no format chunk", [](auto& b) { std::memcpy(b.data() + kFmtTag, "fmtx", 4); }, "no format chunk"},
      {"no data chunk", [](auto& b) { std::memcpy(b.data() + kDataTag, "junk", 4); }, "no data chunk"},
      {"data ends inside a frame", [](auto& b) { Put32(b, kDataSize, 14); b.erase(b.end() - 2, b.end()); }, "inside a sample frame"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto bytes = GoodWav();
    c.spoil(bytes);
    std::string error;
    EXPECT_FALSE(ReadWav(bytes, error).has_value());
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;

    Console::SetEcho(false);
    std::vector<std::string> errors;
    Console::MessageEvent::Handler handler{[&](const std::string& message, const std::string&, LogKind kind) {
      if (kind == LogKind::Error) errors.push_back(message);
    }};
    // The handler refers to this iteration's errors vector, so it has to be removed before the
    // iteration ends.
    Console::LogMessageReceived() += handler;
    EXPECT_EQ(AudioClip::FromBytes("bad", bytes), nullptr);
    Console::LogMessageReceived() -= handler;
    Console::SetEcho(true);
    // A failed ASSERT leaves the test at once, so it comes after the handler is removed and the
    // echo is back on. It also protects the access to errors[0].
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("'bad'"), std::string::npos) << errors[0];
  }
}

struct GoodFile {
  const char* name;
  std::vector<std::uint8_t> bytes;
  int channels;
  int frequency;
  std::vector<float> samples;
};

// Copies the floats bit for bit, so a NaN reaches the reader unchanged.
std::vector<std::uint8_t> FloatBytes(std::vector<float> values) {
  std::vector<std::uint8_t> bytes(values.size() * 4);
  std::memcpy(bytes.data(), values.data(), bytes.size());
  return bytes;
}

// A "LIST" chunk of odd size, padded, between the format and the data.
std::vector<std::uint8_t> WithOddChunk() {
  // The bytes 00 40 are 0x4000, or 16384, and 16384 / 32768 = 0.5.
  auto wav = MakeWav(1, 1, 22050, 16, {0x00, 0x40});
  // The size field says 3 and leaves out the padding byte. A reader that skipped just 3 bytes
  // would land on the padding and miss the data tag that follows.
  const std::vector<std::uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  // This moves the data chunk 12 bytes on, so kDataTag and kDataSize no longer fit the returned
  // file.
  wav.insert(wav.begin() + kDataTag, list.begin(), list.end());
  return wav;
}

std::vector<std::uint8_t> Extensible() {
  // fmt chunk of 40 bytes whose sub-format names PCM.
  auto wav = MakeWav(1, 1, 8000, 16, {0xFF, 0x7F});
  // 16 basic bytes plus these 24 make the 40-byte chunk. The extension size of 22 leaves out its
  // own two bytes.
  std::vector<std::uint8_t> extra(24, 0);
  extra[0] = 22;  // size of the extension
  extra[8] = 1;   // sub-format: PCM
  wav.insert(wav.begin() + kDataTag, extra.begin(), extra.end());
  // Both fields lie before the insertion point, so their offsets still hold.
  Put32(wav, kFmtSize, 40);
  Put16(wav, kEncoding, 0xFFFE);
  return wav;
}

// 8-bit samples are centred on 128: 0xFF gives (255 - 128) / 128 and 0x00 gives -1. The 16-bit
// pair 00 80 is -32768, which gives exactly -1.
TEST(WavReader, DecodesEverySupportedEncodingToFloat) {
  const GoodFile cases[] = {
      {"8-bit mono is unsigned", MakeWav(1, 1, 8000, 8, {0x80, 0xFF, 0x00}), 1, 8000, {0.0f, 127 / 128.0f, -1.0f}},
      {"16-bit stereo", MakeWav(1, 2, 44100, 16, {0x00, 0x80, 0xFF, 0x7F}), 2, 44100, {-1.0f, 32767 / 32768.0f}},
      {"float keeps values and silences NaN, clamps the rest",
       MakeWav(3, 1, 48000, 32, FloatBytes({0.5f, std::nanf(""), 2.0f})), 1, 48000, {0.5f, 0.0f, 1.0f}},
      {"padded odd chunk is skipped", WithOddChunk(), 1, 22050, {0.5f}},
      {"extensible header", Extensible(), 1, 8000, {32767 / 32768.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    auto audio = ReadWav(c.bytes, error);
    ASSERT_TRUE(audio.has_value()) << error;
    EXPECT_EQ(audio->channels, c.channels);
    EXPECT_EQ(audio->frequency, c.frequency);
    // The loop below indexes both vectors by the expected count, so a difference in size has to
    // stop the test here.
    ASSERT_EQ(audio->samples.size(), c.samples.size());
    for (std::size_t i = 0; i < c.samples.size(); ++i) EXPECT_FLOAT_EQ(audio->samples[i], c.samples[i]) << i;
  }
}

TEST(WavReader, ClipKnowsItsLengthFromFramesAndRate) {
  // 8000 frames of stereo 16-bit at 4000 Hz: two seconds.
  auto clip = AudioClip::FromBytes("two", MakeWav(1, 2, 4000, 16, std::vector<std::uint8_t>(8000 * 4, 0)));
  ASSERT_NE(clip, nullptr);
  // Samples counts frames, not single values: 32000 bytes at 4 per frame are 8000, although both
  // channels together hold 16000 values.
  EXPECT_EQ(clip->Samples(), 8000u);
  EXPECT_EQ(clip->Channels(), 2);
  EXPECT_EQ(clip->Frequency(), 4000);
  EXPECT_DOUBLE_EQ(clip->Length(), 2.0);
}

}  // namespace
}  // namespace Engine::Testing
