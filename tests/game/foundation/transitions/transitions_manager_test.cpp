/*
 * Checks how a manager drives timed transitions: how elapsed time becomes progress, when
 * completions run relative to progress calls, and what happens when a callback stops, starts,
 * alters or throws in the middle of a frame. Tests start transitions on the fixture's manager,
 * step the world by frames of a chosen length and compare what the callbacks recorded in captured
 * locals.
 */
#include "game/foundation/transitions/transitions_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/engine/scene/scene_test_support.h"

namespace {

using Utils::Transition;
using Utils::TransitionsManager;

class TransitionsManagerTest : public Engine::Testing::WorldTest {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;
  // The base class is constructed before this member, so the test world is set up by the time the
  // object is created in it.
  TransitionsManager& manager = Engine::SceneObject::Create("Transitions").AddComponent<TransitionsManager>();
};

TEST_F(TransitionsManagerTest, AdvancesByFrameTimeAndCompletesOnceAfterAFinalProgressOfOne) {
  std::vector<float> progress;
  int completions = 0;
  auto transition = manager.StartTransition(
      0.5f, [&](float p) { progress.push_back(p); },
      [&] {
        ++completions;
        // The completion must find the final progress value already recorded, so the last progress
        // call comes first.
        EXPECT_GE(progress.back(), 1.0f);
      });
  EXPECT_EQ(TransitionsManager::Instance(), &manager);
  ASSERT_EQ(manager.Transitions().size(), 1u);

  // About 30 frames are needed; the rest would expose a second completion or progress calls after
  // the end.
  world_.StepFrames(40, kFrame);
  // 30 frames of 1/60 s add up to a hair under 0.5 s in float, so one more frame may be needed.
  EXPECT_GE(progress.size(), 30u);
  EXPECT_LE(progress.size(), 31u);
  EXPECT_EQ(completions, 1);
  EXPECT_GE(progress.back(), 1.0f);
  EXPECT_LT(progress[progress.size() - 2], 1.0f);
  // Time is added before the callback runs, so the first value is already (1/60) / 0.5 = 1/30 and
  // not 0.
  EXPECT_NEAR(progress.front(), 1.0f / 30.0f, 1e-5f);
  EXPECT_TRUE(manager.Transitions().empty());
}

TEST_F(TransitionsManagerTest, CompletionsRunAfterEveryProgressCallOfTheFrame) {
  std::vector<std::string> calls;
  manager.StartTransition(0.1f, [&](float) { calls.push_back("A:update"); }, [&] { calls.push_back("A:done"); });
  manager.StartTransition(0.1f, [&](float) { calls.push_back("B:update"); }, [&] { calls.push_back("B:done"); });
  // One step of 0.2 s passes both durations of 0.1 s, so both end in the same frame. Completing
  // each transition right after its own update would put A:done ahead of B:update.
  world_.StepFrame(0.2);
  EXPECT_EQ(calls, (std::vector<std::string>{"A:update", "B:update", "A:done", "B:done"}));
}

TEST_F(TransitionsManagerTest, ZeroDurationCompletesInTheFirstFrameWithTimeAndNotBefore) {
  int completions = 0;
  std::vector<float> progress;
  manager.StartTransition(0.0f, [&](float p) { progress.push_back(p); }, [&] { ++completions; });
  // A frame without time still makes a progress call. It must report 0, although elapsed time and
  // duration are both 0 and a plain division would give no number.
  world_.StepFrame(0.0);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(progress, std::vector<float>{0.0f});
  world_.StepFrame(kFrame);
  EXPECT_EQ(completions, 1);
}

TEST_F(TransitionsManagerTest, StoppedTransitionsNeverComplete) {
  // Each case stops the transition at another moment of the frame in which it would complete.
  enum class StopFrom { OwnProgress, EarlierProgress, LaterProgress, EarlierCompletion, Outside };
  for (StopFrom when : {StopFrom::OwnProgress, StopFrom::EarlierProgress, StopFrom::LaterProgress,
                        StopFrom::EarlierCompletion, StopFrom::Outside}) {
    SCOPED_TRACE(static_cast<int>(when));
    for (auto& running : manager.Transitions()) manager.StopTransition(running);
    // Declared ahead of the callbacks and captured by reference, because the first transition's
    // callbacks are written before the target exists and have to see the value assigned later.
    std::shared_ptr<Transition> target;
    int targetDone = 0;
    // One neighbour runs before the target and one after it, and they share these counters. Each
    // owes one progress call and one completion, so both counters must end at 2.
    int neighbourUpdates = 0;
    int neighbourDone = 0;
    auto stopTarget = [&] { manager.StopTransition(target); };

    auto before = manager.StartTransition(
        0.1f,
        [&](float) {
          ++neighbourUpdates;
          if (when == StopFrom::EarlierProgress) stopTarget();
        },
        [&] {
          ++neighbourDone;
          if (when == StopFrom::EarlierCompletion) stopTarget();
        });
    target = manager.StartTransition(
        0.1f,
        [&](float) {
          if (when == StopFrom::OwnProgress) stopTarget();
        },
        [&] { ++targetDone; });
    manager.StartTransition(
        0.1f,
        [&](float) {
          ++neighbourUpdates;
          if (when == StopFrom::LaterProgress) stopTarget();
        },
        [&] { ++neighbourDone; });
    if (when == StopFrom::Outside) stopTarget();

    // The first step alone carries all three past their end; the second would show a stopped
    // target completing late or a finished neighbour running again.
    world_.StepFrames(2, 0.2);
    EXPECT_EQ(targetDone, 0);
    // The walk did not skip anyone when an entry went away under it.
    EXPECT_EQ(neighbourUpdates, 2);
    EXPECT_EQ(neighbourDone, 2);
    EXPECT_TRUE(manager.Transitions().empty());
  }
}

TEST_F(TransitionsManagerTest, StoppingIsSafeForAbsentNullAndFinishedTransitions) {
  auto done = manager.StartTransition(0.1f, {}, {});
  world_.StepFrame(0.2);
  manager.StopTransition(done);
  manager.StopTransition(nullptr);
  // This one was never handed to the manager, so stopping it has nothing to remove.
  manager.StopTransition(std::make_shared<Transition>());
  EXPECT_TRUE(manager.Transitions().empty());
}

TEST_F(TransitionsManagerTest, TransitionsStartedWhileAdvancingMoveInTheSameFrame) {
  std::vector<std::string> calls;
  std::shared_ptr<Transition> second;
  auto first = manager.StartTransition(
      1.0f,
      [&](float) {
        calls.push_back("first");
        // The null check starts the second transition only once, though this callback runs every
        // frame. The new entry joins the list while the walk is under way and is still reached by
        // it.
        if (!second) second = manager.StartTransition(1.0f, [&](float) { calls.push_back("second"); }, {});
      },
      {});
  // A completion that starts the next one: it waits for the next frame's walk.
  int chained = 0;
  manager.StartTransition(0.01f, {}, [&] { manager.StartTransition(0.01f, [&](float) { ++chained; }, {}); });

  world_.StepFrame(0.1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(chained, 0);
  // It gets the whole frame's 0.1 s, even though it was started partway through the walk.
  EXPECT_NEAR(second->elapsedTime, 0.1f, 1e-6f);
  world_.StepFrame(0.1);
  EXPECT_EQ(chained, 1);
  // The two 1 s transitions have run for 0.2 s and remain, while both 0.01 s ones are finished and
  // gone.
  EXPECT_EQ(manager.Transitions().size(), 2u);
}

TEST_F(TransitionsManagerTest, AProgressCallbackMayMoveTheTransitionOn) {
  int completions = 0;
  manager.StartTransition(10.0f, [](float) {}, [&] { ++completions; });
  auto skipped = manager.Transitions().front();
  // Only 1/60 s of 10 s has passed, so the completion can come only from this write: the manager
  // has to read Progress after the callback returns, not before.
  skipped->Updated = [&](float) { skipped->Progress = 1.0f; };
  world_.StepFrame(kFrame);
  EXPECT_EQ(completions, 1);
}

TEST_F(TransitionsManagerTest, FollowsScaledTime) {
  std::vector<float> progress;
  manager.StartTransition(1.0f, [&](float p) { progress.push_back(p); }, {});
  Engine::Time::SetTimeScale(0.5f);
  world_.StepFrame(0.2);
  // The scale is static, so it is put back before the ASSERT, which leaves the test at once when
  // it fails.
  Engine::Time::SetTimeScale(1.0f);
  ASSERT_EQ(progress.size(), 1u);
  // 0.2 s at half speed is 0.1 s of a 1 s transition.
  EXPECT_NEAR(progress[0], 0.1f, 1e-6f);
}

}  // namespace

namespace {

TEST_F(TransitionsManagerTest, AThrowingCallbackEndsOnlyThatFramesWalk) {
  bool thrown = false;
  int completions = 0;
  manager.StartTransition(
      0.1f,
      [&](float) {
        // The exchange returns the old value, so the first call throws and later ones pass.
        if (!std::exchange(thrown, true)) throw std::runtime_error("broken fade");
      },
      [&] { ++completions; });
  auto other = manager.StartTransition(0.1f, {}, [&] { ++completions; });
  world_.StepFrame(0.05);
  // The exception does not leave StepFrame; it shows up as one log entry.
  EXPECT_EQ(CountLogs(Engine::LogKind::Exception), 1);
  // These three frames bring 0.15 s, enough to finish both 0.1 s transitions even if the broken
  // frame gave them nothing.
  world_.StepFrames(3, 0.05);
  EXPECT_EQ(completions, 2);
  EXPECT_TRUE(manager.Transitions().empty());
}

}  // namespace
