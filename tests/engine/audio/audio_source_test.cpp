/*
 * Drives audio sources through stepped frames and checks when they play, where their time stands
 * and which voices they add to the mix. Each test makes a source with a clip of known length,
 * calls its playback methods, then steps the world so that time moves and the voice list is
 * rebuilt. Frame lengths are mostly 0.25 s, which binary floating point holds exactly, so ends and
 * positions can be worked out by counting frames. Listener volume and pause are shared by the
 * sources and are set through static calls.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include "audio_test_support.h"
#include "engine/scene/scene_functions.h"
#include "engine/time/time.h"

namespace Engine::Testing {
namespace {

struct EndCase {
  float pitch;
  double delta;
  int framesPlaying;  // still playing after this many frames
};

// A one-second clip ends once 1 / pitch seconds of frames have passed, not before.
TEST_F(AudioTest, ClipEndsAfterItsLengthOverPitch) {
  // At pitch 2 the clip lasts 0.5 s, so it plays after one frame and has ended after two. At pitch
  // 3 with frames of 0.1 s, three frames cover 0.9 of the clip and the fourth passes the end.
  const EndCase cases[] = {
      {1.0f, 0.25, 3},
      {2.0f, 0.25, 1},
      {0.5f, 0.25, 7},
      // Ten frames of 0.1 add up to a hair under one second; the clip must still end on the tenth.
      {1.0f, 0.1, 9},
      {3.0f, 0.1, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " delta " << c.delta);
    auto& source = MakeSource(MakeClip(1.0));
    source.SetPitch(c.pitch);
    source.Play();
    world_.StepFrames(c.framesPlaying, c.delta);
    EXPECT_TRUE(source.IsPlaying());
    world_.StepFrame(c.delta);
    EXPECT_FALSE(source.IsPlaying());
    // Reaching the end also rewinds, so the next Play starts from the beginning.
    EXPECT_EQ(source.Time(), 0.0);
    Destroy(source.GameObject());
  }
}

TEST_F(AudioTest, TimeScaleDoesNotSlowAudio) {
  auto& source = MakeSource(MakeClip(1.0));
  Time::SetTimeScale(0.25f);
  source.Play();
  // One second of real frames ends the clip; on scaled time only 0.25 s would have passed.
  world_.StepFrames(4, 0.25);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, LoopingClipWrapsAndKeepsPlaying) {
  auto& source = MakeSource(MakeClip(1.0));
  source.loop = true;
  source.Play();
  // Five frames make 1.25 s, which wraps to 0.25 in a one-second clip.
  world_.StepFrames(5, 0.25);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_NEAR(source.Time(), 0.25, 1e-9);
  // Negative pitch runs backwards: 0.25 - 0.5 = -0.25, which wraps round to 0.75.
  source.SetPitch(-1.0f);
  world_.StepFrames(2, 0.25);
  EXPECT_NEAR(source.Time(), 0.75, 1e-9);
}

TEST_F(AudioTest, PauseHoldsTimeAndUnPauseGoesOnFromThere) {
  auto& source = MakeSource(MakeClip(1.0));
  source.Play();
  world_.StepFrames(2, 0.25);
  source.Pause();
  world_.StepFrames(10, 0.25);
  // A paused source reports that it is not playing and gives no voice, yet keeps its position,
  // unlike a stopped one.
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_DOUBLE_EQ(source.Time(), 0.5);
  EXPECT_TRUE(Voices().empty());
  // Two frames were played before the pause, so two more reach the end; the ten paused frames
  // count for nothing.
  source.UnPause();
  world_.StepFrame(0.25);
  EXPECT_TRUE(source.IsPlaying());
  world_.StepFrame(0.25);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, PlayRestartsAPlayingClipButStartsAStoppedOneFromItsSeek) {
  auto& source = MakeSource(MakeClip(1.0));
  source.Play();
  world_.StepFrames(2, 0.25);
  source.Play();
  EXPECT_EQ(source.Time(), 0.0);
  source.Stop();
  // The seek comes after Stop, and Play keeps it: 0.75 plus one frame of 0.25 reaches the end. Had
  // Play gone back to zero, the source would still be playing.
  source.SetTime(0.75);
  source.Play();
  world_.StepFrame(0.25);
  EXPECT_FALSE(source.IsPlaying());

  // Seeks are clamped to the clip, from 0 to its length of one second.
  source.SetTime(5.0);
  EXPECT_DOUBLE_EQ(source.Time(), 1.0);
  source.SetTime(-1.0);
  EXPECT_DOUBLE_EQ(source.Time(), 0.0);
}

TEST_F(AudioTest, SeekingWhilePlayingGivesTheOutputANewCue) {
  auto& source = MakeSource(MakeClip(1.0));
  source.Play();
  world_.StepFrame(0.25);
  ASSERT_EQ(Voices().size(), 1u);
  // Copied, because Voices returns a reference to a list that changes with the following frames.
  const Voice before = Voices()[0];
  world_.StepFrame(0.25);
  EXPECT_EQ(Voices()[0].cue, before.cue);
  source.SetTime(0.1);
  world_.StepFrame(0.25);
  // The id stays with the voice while the cue changes on a seek, so the output can tell a jump
  // from ordinary progress. The position is the seek plus the frame just stepped, 0.1 + 0.25.
  EXPECT_EQ(Voices()[0].id, before.id);
  EXPECT_NE(Voices()[0].cue, before.cue);
  EXPECT_NEAR(Voices()[0].position, 0.35, 1e-9);
}

TEST_F(AudioTest, OneShotsOverlapTheClipAndEachOtherAndEndOnTheirOwn) {
  auto shot = MakeClip(0.5, 1, "shot");
  auto& source = MakeSource(MakeClip(1.0));
  source.SetVolume(0.8f);
  source.Play();
  source.PlayOneShot(shot, 0.5f);
  world_.StepFrame(0.25);
  ASSERT_EQ(Voices().size(), 2u);
  // The clip's voice comes first and the one-shot follows, with a gain of 0.8 * 0.5 = 0.4.
  EXPECT_FLOAT_EQ(Voices()[1].gain, 0.4f);
  // Started at 0.25 s, this shot ends at 0.75 s, one frame before the clip does.
  source.PlayOneShot(shot);
  world_.StepFrame(0.25);
  ASSERT_EQ(Voices().size(), 2u) << "the first shot ended at 0.5 s, the second overlaps the clip";
  EXPECT_FLOAT_EQ(Voices()[1].gain, 0.8f);
  EXPECT_NEAR(Voices()[1].position, 0.25, 1e-9);
  world_.StepFrame(0.25);
  EXPECT_EQ(Voices().size(), 1u);
  EXPECT_TRUE(source.IsPlaying());
  world_.StepFrame(0.25);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(Voices().empty());

  source.Play();
  source.PlayOneShot(shot);
  source.PlayOneShot(shot);
  // Stop ends pending one-shots along with the clip.
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  world_.StepFrame(0.25);
  EXPECT_TRUE(Voices().empty());
}

TEST_F(AudioTest, OneShotVolumeScaleMultipliesTheSourceVolume) {
  // This source has no clip of its own; one-shots do not need one.
  auto& source = MakeSource();
  source.SetVolume(0.5f);
  source.PlayOneShot(MakeClip(1.0), 0.5f);
  source.PlayOneShot(MakeClip(1.0), 2.0f);
  world_.StepFrame(0.25);
  ASSERT_EQ(Voices().size(), 2u);
  EXPECT_FLOAT_EQ(Voices()[0].gain, 0.25f);
  // A scale above 1 is allowed: 0.5 * 2 = 1. Limiting the scale to 1 would give 0.5.
  EXPECT_FLOAT_EQ(Voices()[1].gain, 1.0f);
  EXPECT_TRUE(source.IsPlaying()) << "one-shots count as playing";
}

TEST_F(AudioTest, DisablingStopsAndPlayOnAwakePlaysOnEveryEnable) {
  auto& object = SceneObject::Create("Speaker");
  // The object is inactive while the component is added, so the clip is in place before the first
  // enable triggers playOnAwake.
  object.SetActive(false);
  auto& source = object.AddComponent<AudioSource>();
  source.SetClip(MakeClip(1.0));
  EXPECT_FALSE(source.IsPlaying());
  object.SetActive(true);
  EXPECT_TRUE(source.IsPlaying()) << "playOnAwake";
  world_.StepFrame(0.25);
  source.SetEnabled(false);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(source.Time(), 0.0);
  world_.StepFrames(4, 0.25);
  EXPECT_TRUE(Voices().empty());
  source.SetEnabled(true);
  EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioTest, ADisabledSourceRefusesToPlayWithAWarning) {
  auto& source = MakeSource(MakeClip(1.0));
  source.SetEnabled(false);
  source.Play();
  source.PlayOneShot(MakeClip(1.0));
  EXPECT_FALSE(source.IsPlaying());
  // One warning for each refused call, Play and PlayOneShot.
  EXPECT_EQ(CountLogs(LogKind::Warning), 2);
}

TEST_F(AudioTest, ANewClipStopsTheOldOneAndNoClipPlaysNothing) {
  auto& source = MakeSource(MakeClip(1.0));
  source.Play();
  source.SetClip(MakeClip(2.0));
  EXPECT_FALSE(source.IsPlaying());
  source.SetClip(nullptr);
  // Playing without a clip is a quiet no-op, unlike playing while disabled, which warns.
  source.Play();
  world_.StepFrame(0.25);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(CountLogs(LogKind::Warning) + CountLogs(LogKind::Error), 0);
}

TEST_F(AudioTest, DestroyedSourceLeavesTheMixAtTheEndOfItsFrame) {
  auto& source = MakeSource(MakeClip(1.0));
  source.Play();
  world_.StepFrame(0.25);
  ASSERT_EQ(Voices().size(), 1u);
  // The source is destroyed while still playing, with 0.75 s of its clip left, so the voice cannot
  // have gone by running out.
  Destroy(source.GameObject());
  world_.StepFrame(0.25);
  EXPECT_TRUE(Voices().empty());
}

TEST_F(AudioTest, MuteAndListenerVolumeSilenceWithoutStoppingTime) {
  auto& source = MakeSource(MakeClip(1.0));
  source.SetVolume(0.5f);
  source.Play();
  AudioListener::SetVolume(0.5f);
  world_.StepFrame(0.25);
  // Source and listener volumes multiply: 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(Voices().at(0).gain, 0.25f);
  source.mute = true;
  world_.StepFrame(0.25);
  // A muted source keeps its voice in the list at gain 0, which is why index 0 still exists.
  EXPECT_FLOAT_EQ(Voices().at(0).gain, 0.0f);
  AudioListener::SetVolume(7.0f);
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 1.0f);
  // With the two frames above this makes four, the full second of the clip.
  world_.StepFrames(2, 0.25);
  EXPECT_FALSE(source.IsPlaying()) << "muted sound still ends on time";
}

TEST_F(AudioTest, ListenerPauseHoldsEverySourceButThoseThatIgnoreIt) {
  auto& game = MakeSource(MakeClip(1.0));
  auto& menu = MakeSource(MakeClip(1.0));
  menu.ignoreListenerPause = true;
  game.Play();
  menu.Play();
  AudioListener::SetPaused(true);
  world_.StepFrames(2, 0.25);
  // Time does not move at all under the listener's pause, and the held source gives no voice, so
  // the single voice below belongs to the menu source.
  EXPECT_EQ(game.Time(), 0.0);
  EXPECT_DOUBLE_EQ(menu.Time(), 0.5);
  ASSERT_EQ(Voices().size(), 1u);
  AudioListener::SetPaused(false);
  world_.StepFrame(0.25);
  EXPECT_DOUBLE_EQ(game.Time(), 0.25);
}

TEST_F(AudioTest, CloneTakesSettingsButNotPlayback) {
  auto& source = MakeSource(MakeClip(1.0));
  source.loop = true;
  source.SetPitch(2.0f);
  source.Play();
  auto& copy = *Instantiate(source.GameObject()).GetComponent<AudioSource>();
  EXPECT_TRUE(copy.loop);
  EXPECT_FLOAT_EQ(copy.Pitch(), 2.0f);
  // The copy refers to the same clip, not to a duplicate of it.
  EXPECT_EQ(copy.Clip(), source.Clip());
  EXPECT_FALSE(copy.IsPlaying()) << "playOnAwake is off on the original";
}

}  // namespace
}  // namespace Engine::Testing
