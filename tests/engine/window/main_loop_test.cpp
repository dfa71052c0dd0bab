/*
 * Runs RunMainLoop without a window and unpaced, and watches it from inside the game through
 * Recorder components whose update callbacks note deltas or ask to quit. The first test checks the
 * simulated clock across successive runs in one world. The second ends runs by frame count, quit
 * or stop request and checks that each run announces its last frame once.
 */
#include "engine/window/main_loop.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/time/time.h"
#include "tests/engine/scene/scene_test_support.h"

namespace Engine::Testing {
namespace {

// The headless loop, run for real: no window, frames back to back.
class MainLoopTest : public WorldTest {
 protected:
  MainLoopTest() {
    auto& object = SceneObject::Create("Recorder");
    recorder = &object.AddComponent<Recorder>(&journal, "recorder");
    recorder->onUpdate = [this](Recorder&) { deltas.push_back(Time::UnscaledDeltaTime()); };
  }

  Recorder* recorder;
  std::vector<float> deltas;
};

struct UnpacedCase {
  int targetFrameRate;
  std::int64_t frames;
  double expectedDelta;
};

TEST_F(MainLoopTest, UnpacedFramesAreOneFrameAtTheTargetRateEach) {
  const UnpacedCase cases[] = {{60, 600, 1.0 / 60}, {30, 90, 1.0 / 30}, {-1, 120, 1.0 / 60}};
  // The totals carry over because the three runs share world_: 600 / 60 + 90 / 30 + 120 / 60 = 15
  // seconds after 810 frames. A target of -1 is simulated at 60.
  double expectedTime = 0;
  std::int64_t expectedFrames = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.targetFrameRate);
    deltas.clear();
    Application::SetTargetFrameRate(c.targetFrameRate);
    EXPECT_EQ(RunMainLoop(world_, nullptr, {.frames = c.frames, .paced = false}), c.frames);
    expectedTime += c.frames * c.expectedDelta;
    expectedFrames += c.frames;
    ASSERT_EQ(deltas.size(), static_cast<std::size_t>(c.frames));
    for (float delta : deltas) ASSERT_FLOAT_EQ(delta, static_cast<float>(c.expectedDelta));
    EXPECT_EQ(Time::FrameCount(), expectedFrames);
    EXPECT_NEAR(world_.Clocks().unscaledTime, expectedTime, 1e-9) << "game time is the sum of the simulated deltas";
  }
}

TEST_F(MainLoopTest, TheLastFrameIsAnnouncedOnceWhicheverWayTheRunEnds) {
  struct EndCase {
    const char* name;
    std::optional<std::int64_t> frames;
    int quitInFrame;     // a component quits in this frame; 0: never
    int stopAfterFrame;  // a stop is requested from this frame on; 0: never
    std::int64_t expectedFrames;
  };
  const EndCase cases[] = {
      {"the frames asked for", 7, 0, 0, 7},
      {"a quit from the game", std::nullopt, 4, 0, 4},
      {"a stop request (a signal)", std::nullopt, 0, 3, 3},
      {"a quit before the frames run out", 10, 2, 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // quitInFrame and stopAfterFrame are compared with absolute frame counts, so the count has to
    // start over for each case.
    World world;  // each case from a fresh start
    auto& object = SceneObject::Create("Quitter");
    auto& quitter = object.AddComponent<Recorder>(nullptr, "quitter");
    quitter.onUpdate = [&](Recorder&) {
      // The count is already 1 in the first update, so 0 matches no frame. The quitting frame
      // still completes: a quit in frame 4 gives 4 frames.
      if (Time::FrameCount() == c.quitInFrame) Application::Quit();
    };
    std::vector<std::int64_t> lastFrames;
    const MainLoopOptions options{
        .frames = c.frames,
        .paced = false,
        .stopRequested = [&] { return c.stopAfterFrame != 0 && Time::FrameCount() >= c.stopAfterFrame; },
        .lastFrame = [&] { lastFrames.push_back(Time::FrameCount()); },
    };
    EXPECT_EQ(RunMainLoop(world, nullptr, options), c.expectedFrames);
    // Comparing with a one-element list checks both that there was a single call and which frame
    // it came in.
    EXPECT_EQ(lastFrames, std::vector<std::int64_t>{c.expectedFrames});
    EXPECT_EQ(Application::QuitRequested(), c.quitInFrame != 0 || c.stopAfterFrame != 0)
        << "a stop request quits as closing the window does";
  }
}

}  // namespace
}  // namespace Engine::Testing
