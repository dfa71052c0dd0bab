/*
 * Checks Ogg decoding at two levels: ReadOgg on raw bytes, with a known tone and damaged copies of
 * it, and AudioClip loading by resource path, where an Ogg and a WAVE file sit side by side. The
 * clip tests write their resources first and then load them without naming an extension. The
 * asynchronous test has to drain the worker pool and then step the world before it reads any
 * result.
 */
#include "engine/audio/ogg_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "audio_test_support.h"
#include "engine/core/main_thread.h"
#include "engine/core/worker_pool.h"

namespace Engine::Testing {
namespace {

// tone.ogg: half a second of a 440 Hz sine at amplitude 0.5, mono, 8000 Hz (made by
// data/make_fixtures.sh).
TEST(OggReader, DecodesTheCommittedTone) {
  auto bytes = ReadFile(FixturePath("audio/data/tone.ogg"));
  ASSERT_FALSE(bytes.empty());
  std::string error;
  auto audio = ReadOgg(bytes, error);
  ASSERT_TRUE(audio.has_value()) << error;
  EXPECT_EQ(audio->channels, 1);
  EXPECT_EQ(audio->frequency, 8000);
  EXPECT_NEAR(audio->LengthSeconds(), 0.5, 0.02);
  float peak = 0.0f;
  for (float s : audio->samples) peak = std::max(peak, std::abs(s));
  EXPECT_NEAR(peak, 0.5f, 0.1f);
  // Crossings of zero tell the pitch: 440 Hz crosses 880 times a second.
  int crossings = 0;
  // Starts at 1 because each sample is compared with the one before. Zero counts as non-negative,
  // so -0.1, 0, 0.1 is one crossing and not two.
  for (std::size_t i = 1; i < audio->samples.size(); ++i) {
    crossings += (audio->samples[i - 1] < 0.0f) != (audio->samples[i] < 0.0f) ? 1 : 0;
  }
  // Half a second should hold about 440 crossings, and 440 / 0.5 = 880. The tolerance of 40 allows
  // about 20 crossings too many or too few.
  EXPECT_NEAR(crossings / audio->LengthSeconds(), 880.0, 40.0);
}

TEST(OggReader, RefusesDamagedStreams) {
  auto whole = ReadFile(FixturePath("audio/data/tone.ogg"));
  // The cases below cut at byte 60 and alter bytes up to 119, so a shorter fixture would be
  // indexed out of range.
  ASSERT_GT(whole.size(), 200u);
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  auto garbled = whole;
  // Bytes 0 to 27 stay whole, so the stream still begins with its capture pattern and the damage
  // lies behind it. XOR with a nonzero value changes each byte it touches.
  for (std::size_t i = 28; i < 120; ++i) garbled[i] ^= 0x5A;
  const Case cases[] = {
      {"only the capture pattern", {'O', 'g', 'g', 'S'}},
      {"cut inside the headers", std::vector<std::uint8_t>(whole.begin(), whole.begin() + 60)},
      {"garbled identification header", garbled},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(ReadOgg(c.bytes, error).has_value());
    EXPECT_FALSE(error.empty());
  }
}

TEST_F(AudioTest, LoadsPackagedClipsByPathWhateverTheFormat) {
  WriteResource("Sounds/Tone.ogg", ReadFile(FixturePath("audio/data/tone.ogg")));
  // 500 bytes of 16-bit mono are 250 frames, which last 0.25 s at 1000 Hz.
  WriteResource("Sounds/Click.wav", MakeWav(1, 1, 1000, 16, std::vector<std::uint8_t>(500, 0)));
  auto tone = AudioClip::Load("Sounds/Tone");
  auto click = AudioClip::Load("Sounds/Click");
  ASSERT_NE(tone, nullptr);
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(tone->Name(), "Tone");
  EXPECT_EQ(tone->Frequency(), 8000);
  EXPECT_DOUBLE_EQ(click->Length(), 0.25);

  EXPECT_EQ(AudioClip::Load("Sounds/Missing"), nullptr);
  // Here a file does exist under the name, so the failure comes from its content and has its own
  // message in the log.
  WriteResource("Sounds/Text.txt", {'h', 'i'});
  EXPECT_EQ(AudioClip::Load("Sounds/Text"), nullptr);
  EXPECT_TRUE(Logged(LogKind::Error, "neither a WAVE nor an Ogg"));
}

TEST_F(AudioTest, LoadsAsynchronouslyAndHandsTheClipOverOnTheMainThread) {
  WriteResource("Sounds/Tone.ogg", ReadFile(FixturePath("audio/data/tone.ogg")));
  std::shared_ptr<AudioClip> loaded;
  bool called = false;
  bool missingCalled = false;
  AudioClip::LoadAsync("Sounds/Tone", [&](std::shared_ptr<AudioClip> clip) {
    EXPECT_TRUE(IsMainThread());
    called = true;
    loaded = std::move(clip);
  });
  AudioClip::LoadAsync("Sounds/Nothing", [&](std::shared_ptr<AudioClip> clip) {
    missingCalled = true;
    EXPECT_EQ(clip, nullptr);
  });
  // The background work has to finish first; the frame stepped next is what delivers the
  // callbacks. They write to locals by reference, so they must run before the test returns.
  WorkerPool::Shared().WaitIdle();
  world_.StepFrame(0.02);
  ASSERT_TRUE(called);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->Channels(), 1);
  EXPECT_TRUE(missingCalled);
  EXPECT_TRUE(Logged(LogKind::Error, "Nothing"));
}

}  // namespace
}  // namespace Engine::Testing
