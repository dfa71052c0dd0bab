/*
 * Tests which sound output the audio system opens and that playback does not depend on it. The
 * output is started in headless mode, with a driver name that cannot work and with SDL's dummy
 * driver, and sources are then stepped by frame time to see that clips end when expected. The
 * system is one shared instance, so a last test runs two worlds in turn to check that it serves
 * the current one.
 */
#include "engine/audio/audio_system.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "audio_test_support.h"

namespace Engine::Testing {
namespace {

// SDL picks its driver from the environment; this restores what was there.
class AudioDriverEnvironment {
 public:
  explicit AudioDriverEnvironment(const char* driver) {
    // The old value is copied into a string before the variable is overwritten, since the pointer
    // from getenv may stop being valid after setenv.
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) previous_ = old;
    setenv("SDL_AUDIODRIVER", driver, 1);
  }
  ~AudioDriverEnvironment() {
    if (previous_) {
      setenv("SDL_AUDIODRIVER", previous_->c_str(), 1);
    } else {
      unsetenv("SDL_AUDIODRIVER");
    }
  }

 private:
  // Empty means the variable was not set at all, in which case it is removed again instead of
  // being set to an empty text.
  std::optional<std::string> previous_;
};

TEST_F(AudioTest, HeadlessUsesTheNullOutput) {
  AudioSystem::Instance().StartOutput(true);
  EXPECT_EQ(AudioSystem::Instance().OutputName(), "null");
}

TEST_F(AudioTest, AnUnavailableDeviceFallsBackToSilenceWithAWarningAndPlaybackGoesOn) {
  // Must be in place before StartOutput, and lasts until the test's scope ends.
  AudioDriverEnvironment driver("no-such-driver");
  AudioSystem::Instance().StartOutput(false);
  EXPECT_EQ(AudioSystem::Instance().OutputName(), "null");
  EXPECT_TRUE(Logged(LogKind::Warning, "No sound device"));
  auto& source = MakeSource(MakeClip(0.5));
  source.Play();
  world_.StepFrames(2, 0.25);
  EXPECT_FALSE(source.IsPlaying());
}

// SDL's dummy driver runs a real device thread that calls the mixing callback.
TEST_F(AudioTest, TheDeviceOutputOpensAndSourcesStillEndOnFrameTime) {
  AudioDriverEnvironment driver("dummy");
  AudioSystem::Instance().StartOutput(false);
  // On failure the latest log entry is printed, if there is one.
  ASSERT_EQ(AudioSystem::Instance().OutputName(), "device") << (logs_.Entries().empty() ? "" : logs_.Entries().back().message);
  auto& source = MakeSource(MakeClip(0.5));
  // A 0.5 s clip ends on the second frame of 0.25 s, however much the device thread has mixed by
  // then.
  source.Play();
  world_.StepFrame(0.25);
  EXPECT_TRUE(source.IsPlaying());
  world_.StepFrame(0.25);
  EXPECT_FALSE(source.IsPlaying());
  AudioSystem::Instance().StopOutput();
  EXPECT_EQ(AudioSystem::Instance().OutputName(), "null");
}

TEST(AudioSystemWorlds, FollowsTheCurrentWorld) {
  Console::SetEcho(false);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // Each round ends by destroying its world. The second round would fail if the system stayed
    // tied to the first one.
    World world;
    auto& object = SceneObject::Create("Speaker");
    // Activated only after the clip is set, so playOnAwake has something to play.
    object.SetActive(false);
    auto& source = object.AddComponent<AudioSource>();
    source.SetClip(MakeClip(0.5));
    object.SetActive(true);
    ASSERT_TRUE(source.IsPlaying());
    world.StepFrames(2, 0.25);
    EXPECT_FALSE(source.IsPlaying());
  }
  Console::SetEcho(true);
}

}  // namespace
}  // namespace Engine::Testing
