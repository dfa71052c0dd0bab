/*
 * Feeds voices to a VoiceMix and compares the rendered samples with values worked out by hand. A
 * test builds clip data and voices, publishes the whole list of voices, then renders a number of
 * frames at a chosen channel count and rate. The mix keeps playback positions between renders, so
 * within a test the order of Publish and Render calls matters.
 */
#include "engine/audio/voice_mix.h"

#include <gtest/gtest.h>

#include <memory>

namespace Engine {
namespace {

std::shared_ptr<const AudioData> Data(int channels, int frequency, std::vector<float> samples) {
  return std::make_shared<const AudioData>(AudioData{channels, frequency, std::move(samples)});
}

Voice MakeVoice(std::shared_ptr<const AudioData> data, std::uint64_t id = 1) {
  Voice voice;
  voice.id = id;
  voice.data = std::move(data);
  return voice;
}

// The buffer starts at 99, far outside the range of a mixed sample, so an output the mix leaves
// unwritten shows up in the comparison.
std::vector<float> Render(VoiceMix& mix, int frames, int channels, int frequency) {
  std::vector<float> out(static_cast<std::size_t>(frames * channels), 99.0f);
  mix.Render(out, channels, frequency);
  return out;
}

struct RenderCase {
  const char* name;
  Voice voice;
  int channels;
  int frequency;
  std::vector<float> expected;
};

// At equal rates a pitch of 0.5 moves half a frame per output, so frames 0, 0.5, 1, 1.5 of the
// ramp give 0, 0.1, 0.2, 0.3. An 8 Hz clip rendered at 4 Hz moves two frames per output.
TEST(VoiceMix, ResamplesMapsChannelsAndAppliesGain) {
  auto ramp = Data(1, 4, {0.0f, 0.2f, 0.4f, 0.6f});
  auto stereo = Data(2, 4, {0.2f, -0.2f, 0.4f, 0.0f});
  Voice half = MakeVoice(ramp);
  half.gain = 0.5f;
  Voice slow = MakeVoice(ramp);
  slow.pitch = 0.5f;
  Voice fast = MakeVoice(Data(1, 8, {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f}));
  Voice looped = MakeVoice(ramp);
  looped.loop = true;
  looped.position = 0.5;  // seconds: frame 2
  Voice fromMiddle = MakeVoice(ramp);
  fromMiddle.position = 0.5;
  const RenderCase cases[] = {
      {"mono to both sides with gain", half, 2, 4, {0.0f, 0.0f, 0.1f, 0.1f, 0.2f, 0.2f, 0.3f, 0.3f}},
      {"half pitch interpolates", slow, 1, 4, {0.0f, 0.1f, 0.2f, 0.3f}},
      {"a faster clip steps over frames", fast, 1, 4, {0.0f, 0.2f, 0.4f, 0.6f}},
      {"stereo to mono averages", MakeVoice(stereo), 1, 4, {0.0f, 0.2f, 0.0f, 0.0f}},
      {"non-looping ends in silence", fromMiddle, 1, 4, {0.4f, 0.6f, 0.0f, 0.0f}},
      {"looping wraps", looped, 1, 4, {0.4f, 0.6f, 0.0f, 0.2f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh mix for each case, because the voices share id 1 and a mix carries its position for
    // a voice from one render to the next.
    VoiceMix mix;
    mix.Publish({c.voice});
    // Expected values are interleaved, so 8 values in stereo mean 4 frames.
    auto out = Render(mix, static_cast<int>(c.expected.size()) / c.channels, c.channels, c.frequency);
    ASSERT_EQ(out.size(), c.expected.size());
    for (std::size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], c.expected[i], 1e-6f) << i;
  }
}

TEST(VoiceMix, KeepsItsOwnPositionBetweenFramesUntilTheCueChanges) {
  auto ramp = Data(1, 4, {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f});
  VoiceMix mix;
  Voice voice = MakeVoice(ramp);
  mix.Publish({voice});
  EXPECT_EQ(Render(mix, 2, 1, 4), (std::vector<float>{0.0f, 0.1f}));
  // The main thread's position lags behind the device; without a new cue the device goes on.
  voice.position = 0.25;
  mix.Publish({voice});
  // Two frames at 4 Hz brought the mix to frame 2, which is 0.2. Had it obeyed the published 0.25
  // s, it would have played frame 1, which is 0.1.
  EXPECT_NEAR(Render(mix, 1, 1, 4)[0], 0.2f, 1e-6f);
  voice.position = 1.5;
  // The changed cue makes the mix take over the published position: 1.5 s at 4 Hz is frame 6,
  // which holds 0.6.
  ++voice.cue;
  mix.Publish({voice});
  EXPECT_NEAR(Render(mix, 1, 1, 4)[0], 0.6f, 1e-6f);
  // A voice that is no longer published falls silent.
  mix.Publish({});
  EXPECT_EQ(Render(mix, 2, 1, 4), (std::vector<float>{0.0f, 0.0f}));
}

TEST(VoiceMix, SumsVoicesAndClampsTheResult) {
  auto loud = Data(1, 4, {0.8f, 0.8f, -0.8f, -0.8f});
  VoiceMix mix;
  // Different ids keep these two separate voices. Their sum of 1.6 is cut to 1.0, and -1.6 to
  // -1.0.
  mix.Publish({MakeVoice(loud, 1), MakeVoice(loud, 2)});
  EXPECT_EQ(Render(mix, 4, 1, 4), (std::vector<float>{1.0f, 1.0f, -1.0f, -1.0f}));
  // A clip without frames has nothing to read or interpolate and must render as silence.
  Voice empty = MakeVoice(Data(1, 4, {}), 3);
  mix.Publish({empty});
  EXPECT_EQ(Render(mix, 2, 1, 4), (std::vector<float>{0.0f, 0.0f}));
}

}  // namespace
}  // namespace Engine
