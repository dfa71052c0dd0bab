/*
 * Checks the video player's life from preparing an address to playing, looping, pausing, seeking
 * and reporting errors. Preparing runs on the worker pool and its answer arrives on a later frame,
 * so tests call FinishPreparing between starting a player and looking at the outcome. Playback
 * time then moves by a fixed step with each world frame, which makes times, picture numbers and
 * event counts predictable. The fixture's handlers count the events that the tests compare.
 */
#include "engine/video/video_player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "../scene/scene_test_support.h"
#include "engine/core/worker_pool.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"
#include "engine/math/color.h"
#include "engine/render/render_texture.h"
#include "tests/peers/http_peer.h"

namespace Engine::Testing {
namespace {

// A quarter second is exact in binary, so sums of steps compare exactly. It also equals one
// picture of colours.mp4, and four steps make up the length of either video.
constexpr double kDelta = 0.25;

// square.mp4: ten 16×16 frames at 10 per second (made by tests/engine/audio/data/make_fixtures.sh).
std::string SquarePath() { return (std::filesystem::path(ROPE_DUEL_SOURCE_DIR) / "tests/engine/video/data/square.mp4").string(); }

// colours.mp4: four flat 32x32 frames at 4 per second: red, green, blue, white (made by
// tests/engine/video/data/make_colours.sh).
std::string ColoursPath() { return (std::filesystem::path(ROPE_DUEL_SOURCE_DIR) / "tests/engine/video/data/colours.mp4").string(); }

// The colour of one pixel written into the texture (x right, y up).
Color PixelOf(const RenderTexture& texture, int x, int y) {
  const auto& pixels = texture.WrittenPixels();
  // Rows lie one after another with four bytes per pixel: in an 8 x 4 texture pixel (7, 3) starts
  // at (3 * 8 + 7) * 4 = 124, the last four of 128 bytes.
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(texture.Width()) + static_cast<std::size_t>(x)) * 4;
  // Covers a texture nothing was written to yet, whose pixel array is empty.
  if (i + 3 >= pixels.size()) return Color::Clear();
  return {pixels[i] / 255.0f, pixels[i + 1] / 255.0f, pixels[i + 2] / 255.0f, pixels[i + 3] / 255.0f};
}

// The tolerance of 0.08, about 20 steps of 255, leaves room for colour shifts from video coding;
// alpha has to match exactly.
bool Near(Color a, Color b) {
  return std::abs(a.r - b.r) < 0.08f && std::abs(a.g - b.g) < 0.08f && std::abs(a.b - b.b) < 0.08f && a.a == b.a;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class VideoPlayerTest : public WorldTest {
 protected:
  // The handlers are attached before the caller can set an address, so no event goes unseen. The
  // counters are shared by all players of a test.
  VideoPlayer& MakePlayer(bool playOnAwake = false) {
    auto& player = SceneObject::Create("Screen").AddComponent<VideoPlayer>();
    player.playOnAwake = playOnAwake;
    player.prepareCompleted += [this](VideoPlayer&) { ++prepared; };
    player.started += [this](VideoPlayer&) { ++started; };
    player.loopPointReached += [this](VideoPlayer&) { ++loopPoints; };
    player.errorReceived += [this](VideoPlayer&, const std::string& message) { errors.push_back(message); };
    return player;
  }
  // The probe runs on the worker pool; once it is idle its answer waits in the main-thread queue,
  // which the next frame drains.
  void FinishPreparing() {
    WorkerPool::Shared().WaitIdle();
    world_.StepFrame(kDelta);
  }

  int prepared = 0;
  int started = 0;
  int loopPoints = 0;
  std::vector<std::string> errors;
};

TEST_F(VideoPlayerTest, PreparingALocalFileReadsItsLengthAndSize) {
  auto& player = MakePlayer();
  player.SetUrl(SquarePath());
  player.Prepare();
  // Holds however fast the probe is, since its answer is only delivered by a frame.
  EXPECT_FALSE(player.IsPrepared());
  FinishPreparing();
  ASSERT_TRUE(player.IsPrepared()) << (errors.empty() ? "" : errors[0]);
  EXPECT_NEAR(player.Length(), 1.0, 1e-6);
  EXPECT_EQ(player.Width(), 16);
  EXPECT_EQ(player.Height(), 16);
  EXPECT_NEAR(player.FrameRate(), 10.0, 1e-6);
  EXPECT_EQ(prepared, 1);
  EXPECT_FALSE(player.IsPlaying());
  player.Prepare();
  world_.StepFrame(kDelta);
  EXPECT_EQ(prepared, 1) << "a prepared player does not prepare again";
}

TEST_F(VideoPlayerTest, PlayPreparesThenPlaysForTheLengthAndRaisesTheLoopPointOnce) {
  auto& player = MakePlayer();
  // An address with the file scheme works like the plain path used elsewhere.
  player.SetUrl("file://" + SquarePath());
  player.Play();
  FinishPreparing();
  ASSERT_TRUE(player.IsPlaying());
  EXPECT_EQ(started, 1);
  EXPECT_DOUBLE_EQ(player.Time(), kDelta) << "the frame that prepared it played too";
  // Two steps bring the time to 0.75, just short of the end; the one after reaches 1.0 and
  // finishes.
  world_.StepFrames(2, kDelta);
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_EQ(loopPoints, 0);
  world_.StepFrame(kDelta);
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_EQ(loopPoints, 1);
  EXPECT_NEAR(player.Time(), player.Length(), 1e-9) << "the last picture stays";
  world_.StepFrames(4, kDelta);
  EXPECT_EQ(loopPoints, 1);
  player.Play();
  EXPECT_EQ(player.Time(), 0.0) << "playing after the end starts over";
}

TEST_F(VideoPlayerTest, LoopingWrapsAndRaisesTheLoopPointEachTime) {
  auto& player = MakePlayer();
  player.isLooping = true;
  player.SetUrl(SquarePath());
  player.Play();
  FinishPreparing();
  // With the frame that prepared it, ten steps make 2.5 seconds: the end is passed at 1 and 2, and
  // 0.5 remains.
  world_.StepFrames(9, kDelta);
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_EQ(loopPoints, 2);
  EXPECT_NEAR(player.Time(), 0.5, 1e-6);
}

TEST_F(VideoPlayerTest, PauseHoldsTimeStopRewindsAndTimeScaleDoesNotSlowIt) {
  auto& player = MakePlayer();
  player.SetUrl(SquarePath());
  player.Play();
  FinishPreparing();
  player.Pause();
  world_.StepFrames(3, kDelta);
  EXPECT_TRUE(player.IsPaused());
  EXPECT_DOUBLE_EQ(player.Time(), 0.25);
  // Scaled time would move only 0.025 in the next frame; reaching 0.5 shows that playback uses
  // unscaled time.
  Time::SetTimeScale(0.1f);
  player.Play();
  world_.StepFrame(kDelta);
  EXPECT_DOUBLE_EQ(player.Time(), 0.5);
  player.Stop();
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_EQ(player.Time(), 0.0);
  // A seek past the end is clamped to the length of one second.
  player.SetTime(7.0);
  EXPECT_NEAR(player.Time(), player.Length(), 1e-9);
}

TEST_F(VideoPlayerTest, DecodedPicturesReachTheTargetAsPlaybackTimeMovesAndLoop) {
  auto& player = MakePlayer();
  player.isLooping = true;
  // Smaller than the video, and not square: the pictures are scaled to the target.
  player.targetTexture = std::make_shared<RenderTexture>(8, 4);
  player.SetUrl(ColoursPath());
  player.Play();
  FinishPreparing();
  ASSERT_TRUE(player.IsPlaying()) << (errors.empty() ? "" : errors[0]);
  const auto& target = *player.targetTexture;
  ASSERT_EQ(target.WrittenPixels().size(), 8u * 4u * 4u);
  struct Step {
    double time;
    std::int64_t frame;
    Color color;
  };
  // The first entry is the state left by FinishPreparing, so the loop takes no step before it. The
  // fourth step would reach 1.0 and wraps to 0.0, which brings back the first picture.
  const Step steps[] = {{0.25, 1, Color::Green()}, {0.5, 2, Color::Blue()}, {0.75, 3, Color::White()},
                        {0.0, 0, Color::Red()}, {0.25, 1, Color::Green()}};
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    if (i > 0) world_.StepFrame(kDelta);
    EXPECT_NEAR(player.Time(), steps[i].time, 1e-9) << i;
    EXPECT_EQ(player.Frame(), steps[i].frame) << i;
    // Opposite corners of the target are read, to show that the picture is stretched over all of
    // it.
    EXPECT_TRUE(Near(PixelOf(target, 0, 0), steps[i].color)) << i;
    EXPECT_TRUE(Near(PixelOf(target, 7, 3), steps[i].color)) << i;
  }
  const auto version = target.WrittenVersion();
  player.Pause();
  world_.StepFrames(3, kDelta);
  EXPECT_EQ(target.WrittenVersion(), version) << "a paused video writes nothing";
  // At four pictures per second 0.6 falls into picture 2, as 0.6 * 4 = 2.4. No frame is stepped,
  // so the seek itself has to decode and write, even while paused.
  player.SetTime(0.6);
  EXPECT_EQ(player.Frame(), 2) << "a seek shows its picture at once";
  EXPECT_TRUE(Near(PixelOf(target, 3, 2), Color::Blue()));
}

TEST_F(VideoPlayerTest, WithoutATargetOrInApiOnlyModeNothingIsDecoded) {
  auto& player = MakePlayer();
  player.SetUrl(ColoursPath());
  player.Play();
  FinishPreparing();
  world_.StepFrame(kDelta);
  // -1 means that no picture has been decoded, although playback time is moving.
  EXPECT_EQ(player.Frame(), -1);
  player.renderMode = VideoRenderMode::ApiOnly;
  player.targetTexture = std::make_shared<RenderTexture>(4, 4);
  world_.StepFrame(kDelta);
  EXPECT_TRUE(player.targetTexture->WrittenPixels().empty());
  player.renderMode = VideoRenderMode::RenderTexture;
  // This is the fourth step since playing began, so the time reaches the end of the video here,
  // and the last picture still has to be written.
  world_.StepFrame(kDelta);
  EXPECT_FALSE(player.targetTexture->WrittenPixels().empty()) << "a target given later gets the picture";
}

TEST_F(VideoPlayerTest, ANewAddressOnAnEnabledPlayerWithPlayOnAwakePreparesAndPlaysIt) {
  auto& player = MakePlayer(true);
  EXPECT_TRUE(errors.empty()) << "no address yet: nothing to play, nothing to report";
  // Setting the address is enough to start preparing; neither Prepare nor Play is called.
  player.SetUrl(SquarePath());
  FinishPreparing();
  EXPECT_TRUE(player.IsPlaying());
  player.SetEnabled(false);
  EXPECT_FALSE(player.IsPlaying());
  // The player is still prepared, so enabling it plays at once without another frame.
  player.SetEnabled(true);
  EXPECT_TRUE(player.IsPlaying());
}

TEST_F(VideoPlayerTest, AnAddressChangedWhilePreparingDropsTheOldAnswer) {
  auto& player = MakePlayer();
  player.SetUrl("/no/such/video.mp4");
  player.Prepare();
  // The first address would end in an error. Its answer may already be waiting when the frame
  // drains the queue, so it has to be recognised as outdated and dropped.
  player.SetUrl(SquarePath());
  player.Prepare();
  FinishPreparing();
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(player.IsPrepared());
  EXPECT_EQ(prepared, 1);
}

TEST_F(VideoPlayerTest, APlayerDestroyedWhilePreparingIsNotCalledBack) {
  auto& player = MakePlayer();
  player.SetUrl(SquarePath());
  player.Prepare();
  Destroy(player.GameObject());
  // The frame comes before the wait for the pool, so the probe may finish before or after the
  // object is gone; in both orders the callback must not reach it. The player reference is not
  // used from here on.
  world_.StepFrame(kDelta);
  FinishPreparing();
  EXPECT_EQ(prepared, 0);
  EXPECT_TRUE(errors.empty());
}

TEST_F(VideoPlayerTest, UnreadableSourcesRaiseTheErrorEventAndLog) {
  const auto notVideo = std::filesystem::temp_directory_path() / "video-test-not-a-video.mp4";
  // The temporary stream closes at the end of this statement, so the text is on disk before a
  // player opens the file.
  std::ofstream(notVideo) << "plain text, not a container";
  const std::string audioOnly =
      (std::filesystem::path(ROPE_DUEL_SOURCE_DIR) / "tests/engine/audio/data/tone.ogg").string();
  struct Case {
    std::string url;
    const char* reason;
  };
  // The pipe and concat entries are taken as plain file names, not as instructions to a media
  // library, and so are simply not found. The ftp address is refused for its scheme, and the audio
  // file opens but holds no picture stream.
  const Case cases[] = {
      {"", "no address"},
      {"/no/such/video.mp4", "no such file"},
      {"pipe:0", "no such file"},
      {"concat:" + SquarePath() + "|" + SquarePath(), "no such file"},
      {"ftp://127.0.0.1/video.mp4", "not a file path or an http(s) address"},
      {notVideo.string(), "cannot open"},
      {audioOnly, "no video stream"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    // Both are cleared so that the counts belong to this case alone. Players of earlier cases stay
    // in the world and are stepped too, so a late error from one of them would also break the
    // count.
    errors.clear();
    logs_.Clear();
    auto& player = MakePlayer();
    player.SetUrl(c.url);
    player.Play();
    FinishPreparing();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
    // The message quotes the address as it was given, so an empty one appears as two quotes.
    EXPECT_NE(errors[0].find("'" + c.url + "'"), std::string::npos) << errors[0];
    EXPECT_EQ(CountLogs(LogKind::Error), 1);
    EXPECT_FALSE(player.IsPrepared());
    EXPECT_FALSE(player.IsPlaying());
    world_.StepFrame(kDelta);
    EXPECT_FALSE(player.IsPlaying()) << "a failed play is not retried";
  }
  std::filesystem::remove(notVideo);
}

TEST_F(VideoPlayerTest, PreparesOverHttpAndReportsAnAddressThatIsNotThere) {
  TestPeers::HttpPeer peer;
  TestPeers::HttpReply video;
  video.body = ReadAll(SquarePath());
  video.contentType = "video/mp4";
  peer.Reply("GET", "/square.mp4", video);

  // Both players prepare at the same time and one FinishPreparing serves them both. Only the first
  // path has a reply registered, so the single error has to name the other one.
  auto& remote = MakePlayer();
  remote.SetUrl(peer.Url("/square.mp4"));
  remote.Prepare();
  auto& missing = MakePlayer();
  missing.SetUrl(peer.Url("/missing.mp4"));
  missing.Prepare();
  FinishPreparing();
  ASSERT_TRUE(remote.IsPrepared()) << (errors.empty() ? "" : errors[0]);
  EXPECT_NEAR(remote.Length(), 1.0, 1e-6);
  EXPECT_FALSE(missing.IsPrepared());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("missing.mp4"), std::string::npos);
}

}  // namespace
}  // namespace Engine::Testing
