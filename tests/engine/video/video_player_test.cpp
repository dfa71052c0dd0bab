#include "engine/video/video_player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "../scene/scene_test_support.h"
#include "engine/core/worker_pool.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"
#include "tests/peers/http_peer.h"

namespace Engine::Testing {
namespace {

constexpr double kDelta = 0.25;

// square.mp4: ten 16×16 frames at 10 per second (made by tests/engine/audio/data/make_fixtures.sh).
std::string SquarePath() { return (std::filesystem::path(ROPE_DUEL_SOURCE_DIR) / "tests/engine/video/data/square.mp4").string(); }

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class VideoPlayerTest : public WorldTest {
 protected:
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
  player.SetUrl("file://" + SquarePath());
  player.Play();
  FinishPreparing();
  ASSERT_TRUE(player.IsPlaying());
  EXPECT_EQ(started, 1);
  EXPECT_DOUBLE_EQ(player.Time(), kDelta) << "the frame that prepared it played too";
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
  Time::SetTimeScale(0.1f);
  player.Play();
  world_.StepFrame(kDelta);
  EXPECT_DOUBLE_EQ(player.Time(), 0.5);
  player.Stop();
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_EQ(player.Time(), 0.0);
  player.SetTime(7.0);
  EXPECT_NEAR(player.Time(), player.Length(), 1e-9);
}

TEST_F(VideoPlayerTest, ANewAddressOnAnEnabledPlayerWithPlayOnAwakePreparesAndPlaysIt) {
  auto& player = MakePlayer(true);
  EXPECT_TRUE(errors.empty()) << "no address yet: nothing to play, nothing to report";
  player.SetUrl(SquarePath());
  FinishPreparing();
  EXPECT_TRUE(player.IsPlaying());
  player.SetEnabled(false);
  EXPECT_FALSE(player.IsPlaying());
  player.SetEnabled(true);
  EXPECT_TRUE(player.IsPlaying());
}

TEST_F(VideoPlayerTest, AnAddressChangedWhilePreparingDropsTheOldAnswer) {
  auto& player = MakePlayer();
  player.SetUrl("/no/such/video.mp4");
  player.Prepare();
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
  world_.StepFrame(kDelta);
  FinishPreparing();
  EXPECT_EQ(prepared, 0);
  EXPECT_TRUE(errors.empty());
}

TEST_F(VideoPlayerTest, UnreadableSourcesRaiseTheErrorEventAndLog) {
  const auto notVideo = std::filesystem::temp_directory_path() / "video-test-not-a-video.mp4";
  std::ofstream(notVideo) << "plain text, not a container";
  const std::string audioOnly =
      (std::filesystem::path(ROPE_DUEL_SOURCE_DIR) / "tests/engine/audio/data/tone.ogg").string();
  struct Case {
    std::string url;
    const char* reason;
  };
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
    errors.clear();
    logs_.Clear();
    auto& player = MakePlayer();
    player.SetUrl(c.url);
    player.Play();
    FinishPreparing();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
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
