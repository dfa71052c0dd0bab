/*
 * Drives a loop host service through a stepped world and checks when its events, posted actions,
 * delayed calls and routines run. Most tests subscribe or schedule first, advance the world with
 * Step, then compare recorded names or frame numbers with the expected ones. Frame numbers work as
 * the clock: setup happens in frame 0 and the first step is frame 1. The fixture initialises the
 * host and records the test thread as the main thread, so a post from another thread has to wait
 * for a drain.
 */
#include "framework/core/loop_host/loop_host_service.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/scene/application.h"
#include "engine/scene/scene_manager.h"
#include "framework/core/loop_host/loop_host_module.h"
#include "tests/framework/loop_host/loop_host_test_support.h"

namespace Velmora::Testing {
namespace {

using ::Engine::LogKind;
using ::Engine::SceneObject;

TEST_F(LoopHostTest, HostObjectSurvivesSceneChangesAndGoesWithDeinitialize) {
  ::Engine::SceneManager::Register("Menu", [](::Engine::Scene&) { SceneObject::Create("MenuRoot"); });
  SceneObject* object = SceneObject::Find("LoopHost");
  ASSERT_NE(object, nullptr);
  ASSERT_NE(host_.Behaviour(), nullptr);
  EXPECT_EQ(&host_.Behaviour()->GameObject(), object);

  ::Engine::SceneManager::LoadScene("Menu", ::Engine::LoadSceneMode::Single);
  // The step sits between the load request and the lookups, so the new scene is in place before
  // MenuRoot is searched for. Finding the same pointer for LoopHost afterwards rules out a host
  // that was destroyed and created again.
  Step();
  ASSERT_NE(SceneObject::Find("MenuRoot"), nullptr);
  EXPECT_EQ(SceneObject::Find("LoopHost"), object);

  // Subscribing after the scene change shows that the surviving object still receives frames, not
  // merely that it exists.
  int updates = 0;
  host_.FrameUpdate() += [&] { ++updates; };
  Step();
  EXPECT_EQ(updates, 1);

  host_.Deinitialize();
  // The lookup waits for one more frame, so the test holds whether the object is destroyed at once
  // or at the end of a frame.
  Step();
  EXPECT_EQ(SceneObject::Find("LoopHost"), nullptr);
  EXPECT_EQ(host_.Behaviour(), nullptr);
  // Nothing to forward to: calls after the host is gone are harmless.
  host_.StopRoutine({});
  host_.InvokeAfter(0.0f, [] {});
}

TEST_F(LoopHostTest, WorkerPostRunsInTheNextDrainAfterThatFramesUpdateHandlers) {
  std::vector<std::string> order;
  host_.FrameUpdate() += [&] { order.push_back("update"); };
  host_.LateFrameUpdate() += [&] { order.push_back("late"); };
  std::thread worker([&] { ThreadUtility::ExecuteOnMainThread([&] { order.push_back("posted"); }); });
  // Joining first guarantees that the post is queued before the step and that no two threads touch
  // the vector at once. The vector is still empty here, which shows that the action did not run on
  // the worker itself.
  worker.join();
  EXPECT_TRUE(order.empty());

  Step();
  EXPECT_EQ(order, (std::vector<std::string>{"update", "posted", "late"}));
}

TEST_F(LoopHostTest, PostMadeWhileTheDrainRunsWaitsForTheNextFrame) {
  std::vector<std::int64_t> ranIn;
  std::thread worker([&] {
    ThreadUtility::ExecuteOnMainThread([&] {
      ranIn.push_back(Frame());
      // A worker posting while this drain is under way.
      std::thread late([&] { ThreadUtility::ExecuteOnMainThread([&] { ranIn.push_back(Frame()); }); });
      // The join keeps the drain inside this action until the second post has been made. It also
      // requires that no lock needed for posting is held while actions run, or the two threads
      // would wait for each other for ever.
      late.join();
    });
  });
  worker.join();

  Step();
  // Exactly one entry after the first step: had the drain gone on until the queue was empty, the
  // late action would already have run in frame 1.
  ASSERT_EQ(ranIn.size(), 1u);
  Step();
  EXPECT_EQ(ranIn, (std::vector<std::int64_t>{1, 2}));
}

// Update handlers run ahead of the drain in the same frame, so an exception that escaped the
// handler call would leave the posted action waiting.
TEST_F(LoopHostTest, ThrowingUpdateHandlerIsLoggedAndTheQueueIsStillDrained) {
  host_.FrameUpdate() += [] { throw std::runtime_error("handler failed"); };
  int posted = 0;
  std::thread worker([&] { ThreadUtility::ExecuteOnMainThread([&] { ++posted; }); });
  worker.join();

  Step();
  EXPECT_EQ(posted, 1);
  EXPECT_TRUE(Logged(LogKind::Exception, "handler failed"));
}

TEST_F(LoopHostTest, EngineCallbacksReachTheForwardedEvents) {
  std::vector<std::string> calls;
  host_.ApplicationPause() += [&](bool paused) { calls.push_back(paused ? "pause" : "resume"); };
  host_.ApplicationFocus() += [&](bool focused) { calls.push_back(focused ? "focus" : "blur"); };
  host_.ApplicationQuit() += [&] { calls.push_back("quit"); };
  host_.Disable() += [&] { calls.push_back("disable"); };
  ::Engine::Delegate<void()> removed([&] { calls.push_back("removed"); });
  // Removal finds a handler by equality, so the same delegate object is used for adding and
  // removing. If it stayed subscribed, the step below would put "removed" at the front of the
  // list.
  host_.FrameUpdate() += removed;
  host_.FrameUpdate() -= removed;

  Step();
  ::Engine::Application::SetPaused(true);
  ::Engine::Application::SetPaused(false);
  ::Engine::Application::SetFocused(false);
  ::Engine::Application::SendQuit();
  host_.Behaviour()->GameObject().SetActive(false);
  EXPECT_EQ(calls, (std::vector<std::string>{"pause", "resume", "blur", "quit", "disable"}));
}

// A refused handler is dropped, not kept for later: the step after Initialize still leaves the
// counter at zero.
TEST_F(LoopHostTest, HandlersAddedBeforeInitializeAreRefusedWithAWarning) {
  LoopHostService idle;
  int updates = 0;
  idle.FrameUpdate() += [&] { ++updates; };
  EXPECT_TRUE(Logged(LogKind::Warning, "The loop host is not initialized"));
  idle.Initialize();
  Step();
  EXPECT_EQ(updates, 0);
  // The fixture cleans up only its own host, so this second one has to be shut down here.
  idle.Deinitialize();
}

// Delayed actions: the delay, the clock, the time scale and the resumption at which the action runs
// (0: not within the frames stepped).
struct DelayCase {
  const char* name;
  float delay;
  bool realtime;
  float timeScale;
  // Counted from frame 0, in which the call is scheduled.
  std::int64_t runsInFrame;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const DelayCase& c, std::ostream* out) { *out << c.name; }

class InvokeAfterTest : public LoopHostTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(InvokeAfterTest, RunsOnTheExpectedResumption) {
  const DelayCase& c = GetParam();
  ::Engine::Time::SetTimeScale(c.timeScale);
  Counter counter;
  if (c.realtime) {
    host_.InvokeAfterRealtime(c.delay, counter.Action());
  } else {
    host_.InvokeAfter(c.delay, counter.Action());
  }
  EXPECT_EQ(counter.hits, 0) << "never in the calling frame";
  // Eight frames reach past the latest expected run, frame 5, so a second run soon after the first
  // would show up in the recorded frames as well.
  Step(8);
  if (c.runsInFrame == 0) {
    EXPECT_EQ(counter.hits, 0);
  } else {
    EXPECT_EQ(counter.frames, std::vector<std::int64_t>{c.runsInFrame});
  }
}

// Each step adds 0.25 s of real time. At scale 1 a delay of 0.5 s spans two frames and the action
// runs one later, in frame 3; at scale 0.5 a frame adds 0.125 s, so four frames pass and it runs
// in frame 5. Zero and negative delays run in frame 1, even with scaled time standing still.
INSTANTIATE_TEST_SUITE_P(
    Delays, InvokeAfterTest,
    ::testing::Values(DelayCase{"HalfSecondAtQuarterFrames", 0.5f, false, 1.0f, 3},
                      DelayCase{"HalfScaleTakesTwiceTheFrames", 0.5f, false, 0.5f, 5},
                      DelayCase{"ScaledTimeStopsAtScaleZero", 0.5f, false, 0.0f, 0},
                      DelayCase{"RealTimeIgnoresScaleZero", 0.5f, true, 0.0f, 3},
                      DelayCase{"ZeroDelayAtScaleZero", 0.0f, false, 0.0f, 1},
                      DelayCase{"ZeroDelay", 0.0f, false, 1.0f, 1},
                      DelayCase{"NegativeDelay", -1.0f, false, 1.0f, 1},
                      DelayCase{"ZeroDelayRealTime", 0.0f, true, 1.0f, 1}),
    [](const ::testing::TestParamInfo<DelayCase>& info) { return std::string(info.param.name); });

TEST_F(LoopHostTest, SchedulingTheSameActionAgainKeepsOnlyTheSecondSchedule) {
  Counter counter;
  host_.InvokeAfter(0.5f, counter.Action());
  Step();
  host_.InvokeAfter(0.5f, counter.Action());
  Step(8);
  // The first schedule alone would have run in frame 3. The second was made in frame 1 and takes
  // the same three frames, hence 4, and the single entry shows that the first was replaced.
  EXPECT_EQ(counter.frames, std::vector<std::int64_t>{4});

  // Two lambdas are two actions, even when they do the same.
  int lambdas = 0;
  host_.InvokeAfter(0.0f, [&] { ++lambdas; });
  host_.InvokeAfter(0.0f, [&] { ++lambdas; });
  Step();
  EXPECT_EQ(lambdas, 2);
}

TEST_F(LoopHostTest, ActionThatSchedulesItselfAgainKeepsRunning) {
  Counter counter;
  struct Repeater {
    LoopHostService* host;
    Counter* counter;
    void Tick() {
      counter->Hit();
      // Binding the same object and method gives an equal action, so this schedules an action that
      // is just being run. The new entry must outlive the clean-up of the old one, or the chain
      // would stop after frame 1.
      host->InvokeAfter(0.0f, ::Engine::Bind(this, &Repeater::Tick));
    }
  } repeater{&host_, &counter};
  host_.InvokeAfter(0.0f, ::Engine::Bind(&repeater, &Repeater::Tick));
  Step(4);
  EXPECT_EQ(counter.frames, (std::vector<std::int64_t>{1, 2, 3, 4}));
  host_.CancelInvokeAfter(::Engine::Bind(&repeater, &Repeater::Tick));
  Step(2);
  EXPECT_EQ(counter.hits, 4);
  // No warning means that the cancel above found the call scheduled by the fourth tick.
  EXPECT_EQ(CountLogs(LogKind::Warning), 0);
}

TEST_F(LoopHostTest, CancelStopsAPendingCallAndWarnsWhenNothingIsPending) {
  Counter counter;
  host_.InvokeAfter(0.5f, counter.Action());
  // A freshly bound action is enough to cancel, because pending calls are matched by equality and
  // not by identity.
  host_.CancelInvokeAfter(counter.Action());
  Step(8);
  EXPECT_EQ(counter.hits, 0);
  EXPECT_EQ(CountLogs(LogKind::Warning), 0);

  host_.InvokeAfter(0.0f, counter.Action());
  Step();
  ASSERT_EQ(counter.hits, 1);
  host_.CancelInvokeAfter(counter.Action());
  EXPECT_TRUE(Logged(LogKind::Warning, "Could not find delegate. Impossible to cancel invokation."));
}

TEST_F(LoopHostTest, DeinitializeDropsPendingCalls) {
  Counter counter;
  host_.InvokeAfterRealtime(0.25f, counter.Action());
  host_.Deinitialize();
  // At 0.25 s a frame the call would have been due well within these four steps.
  Step(4);
  EXPECT_EQ(counter.hits, 0);
}

::Engine::Routine WaitFrames(int frames, std::vector<std::int64_t>* resumed) {
  // With zero frames the body ends without suspending and does not touch the pointer, so a null
  // one is allowed. Otherwise the vector has to outlive the routine.
  for (int i = 0; i < frames; ++i) {
    co_await ::Engine::NextFrame{};
    resumed->push_back(::Engine::Time::FrameCount());
  }
}

TEST_F(LoopHostTest, RoutineResumesEveryFrameOnTheHost) {
  std::vector<std::int64_t> resumed;
  auto routine = host_.StartRoutine(WaitFrames(3, &resumed));
  EXPECT_TRUE(routine.IsRunning());
  // The two steps beyond the third show that a finished routine is not resumed again.
  Step(5);
  EXPECT_EQ(resumed, (std::vector<std::int64_t>{1, 2, 3}));
  EXPECT_FALSE(routine.IsRunning());
}

TEST_F(LoopHostTest, CallbackReceivesTheFinishedRoutine) {
  std::vector<std::int64_t> resumed;
  ::Engine::RoutineHandle reported;
  // No frame has this number, so a callback that was not called cannot pass for one in frame 0.
  std::int64_t calledIn = -1;
  auto wrapper = host_.StartRoutine(WaitFrames(2, &resumed), [&](const ::Engine::RoutineHandle& routine) {
    reported = routine;
    calledIn = Frame();
  });
  EXPECT_TRUE(wrapper.IsRunning());
  Step(4);
  EXPECT_EQ(resumed, (std::vector<std::int64_t>{1, 2}));
  EXPECT_EQ(calledIn, 2) << "the wrapper's wait sees the routine end in the same routines phase";
  EXPECT_FALSE(reported.IsRunning());
  EXPECT_FALSE(wrapper == reported) << "the callback gets the routine, not its wrapper";
  EXPECT_FALSE(wrapper.IsRunning());
}

TEST_F(LoopHostTest, RoutineOverAtOnceCallsBackInsideStart) {
  int callbacks = 0;
  auto wrapper = host_.StartRoutine(WaitFrames(0, nullptr), [&](const ::Engine::RoutineHandle&) { ++callbacks; });
  // Already counted before any step, so the callback ran before StartRoutine returned its handle.
  EXPECT_EQ(callbacks, 1);
  EXPECT_FALSE(wrapper.IsRunning());
  // Its entry is gone: stopping it again touches nothing.
  host_.StopRoutine(wrapper);
  Step();
  EXPECT_EQ(callbacks, 1);
}

TEST_F(LoopHostTest, StoppingTheWrapperStopsTheRoutineAndItsCallback) {
  std::vector<std::int64_t> resumed;
  int callbacks = 0;
  auto wrapper = host_.StartRoutine(WaitFrames(5, &resumed), [&](const ::Engine::RoutineHandle&) { ++callbacks; });
  Step();
  ASSERT_EQ(resumed.size(), 1u);
  host_.StopRoutine(wrapper);
  // Four waits were left, and six frames would have been enough to finish them and reach the
  // callback.
  Step(6);
  EXPECT_EQ(resumed.size(), 1u);
  EXPECT_EQ(callbacks, 0);
  EXPECT_FALSE(wrapper.IsRunning());
}

}  // namespace
}  // namespace Velmora::Testing

namespace Velmora::Testing {
namespace {

// The fixture has already recorded this thread, so that is forgotten first. The flag starts as
// true so that a startup hook that did not run fails the test too.
TEST_F(LoopHostTest, MainThreadIsRecordedOnceTheFirstSceneHasLoaded) {
  ThreadUtility::Reset();
  bool mainBeforeScene = true;
  InstallMainThreadHook(world_);
  world_.AddStartupHook(::Engine::StartupPhase::BeforeFirstScene, [&] { mainBeforeScene = ThreadUtility::IsMainThread(); });
  world_.Start();
  EXPECT_FALSE(mainBeforeScene);
  EXPECT_TRUE(ThreadUtility::IsMainThread());
}

}  // namespace
}  // namespace Velmora::Testing
