/*
 * Tests MethodInvoker, which queues actions and runs them after a number of frames, once or in a
 * loop. The fixture steps frames by hand and writes each run to calls, from which the tests read
 * the timing, the order and the arguments.
 */
#include "game/foundation/invoker/method_invoker.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "tests/engine/scene/scene_test_support.h"

namespace {

using Utils::MethodInvoker;

class MethodInvokerTest : public Engine::Testing::WorldTest {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  // Frame numbers (1-based) on which the action ran over `frames` frames.
  std::vector<int> RunFrames(int frames) {
    std::vector<int> ran;
    for (int frame = 1; frame <= frames; ++frame) {
      // Compares sizes around a single frame, so several runs in one frame still list that frame
      // once.
      const auto before = calls.size();
      world_.StepFrame(kFrame);
      if (calls.size() > before) ran.push_back(frame);
    }
    return ran;
  }

  std::vector<std::string> calls;
  // The cast needs a real std::string and would throw for a plain literal, which is why callers
  // wrap their arguments. A dash marks a call without arguments.
  MethodInvoker::Action record{[this](const MethodInvoker::Arguments& args) {
    calls.push_back(args.empty() ? std::string("-") : std::any_cast<std::string>(args.front()));
  }};
};

TEST_F(MethodInvokerTest, MadeOnItsOwnPersistentObjectWhenTheSceneHasNone) {
  auto& invoker = MethodInvoker::Instance();
  EXPECT_EQ(invoker.GameObject().Name(), "MethodInvokerInstanceObject");
  EXPECT_EQ(&MethodInvoker::Instance(), &invoker);
}

TEST_F(MethodInvokerTest, RunsAfterTheFramesToWaitPlusOne) {
  struct Case {
    int framesToWait;
    bool loop;
    std::vector<int> frames;
  };
  // Waiting 0 frames means the next frame. The loop waits one frame before each run, so it runs on
  // 2, 4 and 6.
  const Case cases[] = {
      {0, false, {1}},
      {2, false, {3}},
      {1, true, {2, 4, 6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.framesToWait);
    calls.clear();
    auto& invoker = MethodInvoker::Instance();
    invoker.CallAfterFrames(record, c.framesToWait, c.loop, {std::string("x")});
    EXPECT_EQ(RunFrames(6), c.frames);
    EXPECT_EQ(calls.front(), "x");
    // A single call has left the queue by itself; a loop stays until it is removed.
    if (c.loop) invoker.RemoveInvokedMethod(record);
    EXPECT_EQ(invoker.QueuedCount(), 0u);
    // The invoker needs one frame with an empty queue before it is sure to be disabled.
    world_.StepFrame(kFrame);
    EXPECT_FALSE(invoker.Enabled());
  }
}

TEST_F(MethodInvokerTest, NewestEntriesRunFirstAndRemoveTakesTheNewest) {
  auto& invoker = MethodInvoker::Instance();
  MethodInvoker::Action other{[this](const MethodInvoker::Arguments&) { calls.push_back("other"); }};
  invoker.CallAfterFrames(record, 0, false, {std::string("old")});
  invoker.CallAfterFrames(other, 0, false);
  invoker.CallAfterFrames(record, 0, false, {std::string("new")});
  // From newest to oldest the queue is new, other, old. Removal takes the first match, new, and
  // leaves other to run before old.
  invoker.RemoveInvokedMethod(record);
  world_.StepFrame(kFrame);
  EXPECT_EQ(calls, (std::vector<std::string>{"other", "old"}));
}

TEST_F(MethodInvokerTest, AnActionMayQueueAndRemoveWhileTheQueueIsWalked) {
  auto& invoker = MethodInvoker::Instance();
  // As the newest entry, chain runs first and removes the older record before its turn. What it
  // queues waits for the next frame, even with 0 frames to wait.
  MethodInvoker::Action chain{[&](const MethodInvoker::Arguments&) {
    calls.push_back("chain");
    invoker.RemoveInvokedMethod(record);
    invoker.CallAfterFrames(record, 0, false, {std::string("queued")});
  }};
  invoker.CallAfterFrames(record, 0, false, {std::string("removed")});
  invoker.CallAfterFrames(chain, 0, false);
  world_.StepFrame(kFrame);
  EXPECT_EQ(calls, std::vector<std::string>{"chain"});
  world_.StepFrame(kFrame);
  EXPECT_EQ(calls.back(), "queued");
}

}  // namespace
