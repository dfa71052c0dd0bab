/*
 * Checks when coroutines started on a Behaviour run, wait and stop, frame by frame. StartRoutine
 * runs the body to its first suspension inside the call; after that, stepping the world resumes
 * routines whose wait is over. Routines leave traces in the host's journal or in a tick counter,
 * which the tests compare with exact steps and frame numbers. Many routines receive pointers to
 * locals of the test, so those locals must outlive every step in which the routine can still run.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "engine/routine/condition_waits.h"
#include "engine/routine/routine.h"
#include "engine/routine/task.h"
#include "engine/time/time.h"
#include "tests/engine/scene/scene_test_support.h"

namespace Engine::Testing {
namespace {

// The journal records what routines did and in which order, so one comparison checks both.
class Host : public Behaviour {
 public:
  std::vector<std::string> journal;
};

// The members are public because the stop functions in a test below reach them through a
// RoutineTest reference, which protected access from the derived test class would not allow.
class RoutineTest : public WorldTest {
 public:
  // The base class is constructed first, so the world exists before the object is created. object_
  // must stay declared ahead of host_, since members are initialized in declaration order and
  // host_ comes from object_.
  RoutineTest() : object_(SceneObject::Create("host")), host_(object_.AddComponent<Host>()) {}
  SceneObject& object_;
  Host& host_;
};

// Never ends by itself. The stretch before the first suspension is journaled but not counted, so n
// steps give exactly n ticks.
Routine Ticker(Host& host, int* ticks) {
  host.journal.push_back("first step");
  for (;;) {
    co_await NextFrame{};
    ++*ticks;
  }
}

TEST_F(RoutineTest, StartRunsToTheFirstSuspensionInsideTheCall) {
  int ticks = 0;
  auto handle = host_.StartRoutine(Ticker(host_, &ticks));
  EXPECT_EQ(host_.journal, (std::vector<std::string>{"first step"}));
  EXPECT_TRUE(handle.IsRunning());
  world_.StepFrames(3, 0.1);
  EXPECT_EQ(ticks, 3);
}

// Disabling the component leaves its routines alone; it takes deactivating the object, as the next
// test does, to stop them.
TEST_F(RoutineTest, KeepsRunningWhenOnlyTheComponentIsDisabled) {
  int ticks = 0;
  auto handle = host_.StartRoutine(Ticker(host_, &ticks));
  host_.SetEnabled(false);
  world_.StepFrames(2, 0.1);
  EXPECT_EQ(ticks, 2);
  EXPECT_TRUE(handle.IsRunning());
}

TEST_F(RoutineTest, StopsWhenTheObjectIsDeactivatedDestroyedOrStopped) {
  struct Case {
    const char* how;
    std::function<void(RoutineTest&, const RoutineHandle&)> stop;
  };
  const Case cases[] = {
      {"deactivate", [](RoutineTest& t, const RoutineHandle&) { t.object_.SetActive(false); }},
      {"parent deactivated",
       [](RoutineTest& t, const RoutineHandle&) {
         // Only the parent is switched off here, so the routine has to stop because of the
         // hierarchy and not because of a call on its own object.
         auto& parent = SceneObject::Create("parent");
         t.object_.Transform().SetParent(&parent.Transform());
         parent.SetActive(false);
       }},
      {"handle", [](RoutineTest& t, const RoutineHandle& h) { t.host_.StopRoutine(h); }},
      {"name", [](RoutineTest& t, const RoutineHandle&) { t.host_.StopRoutine("ticker"); }},
      {"all", [](RoutineTest& t, const RoutineHandle&) { t.host_.StopAllRoutines(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    // Undoes what earlier cases did: one left the object inactive, another left it under an
    // inactive parent. Either would keep the next routine from starting.
    object_.SetActive(true);
    object_.Transform().SetParent(nullptr);
    int ticks = 0;
    auto handle = host_.StartRoutine(Ticker(host_, &ticks), "ticker");
    // This step gives the single tick expected below; the two steps after the stop must add none.
    world_.StepFrame(0.1);
    c.stop(*this, handle);
    world_.StepFrames(2, 0.1);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(handle.IsRunning());
  }
}

TEST_F(RoutineTest, StopsWhenTheObjectIsDestroyed) {
  int ticks = 0;
  auto handle = host_.StartRoutine(Ticker(host_, &ticks));
  Destroy(object_);
  world_.StepFrames(2, 0.1);
  EXPECT_EQ(ticks, 1) << "the object lives until the end of the frame it was destroyed in";
  EXPECT_FALSE(handle.IsRunning());
}

// The handle comes back empty and the body is never entered: Ticker writes to the journal before
// its first suspension, yet the journal stays empty.
TEST_F(RoutineTest, DoesNotStartOnAnInactiveObject) {
  object_.SetActive(false);
  int ticks = 0;
  auto handle = host_.StartRoutine(Ticker(host_, &ticks));
  EXPECT_FALSE(handle);
  EXPECT_TRUE(host_.journal.empty());
  EXPECT_TRUE(Logged(LogKind::Error, "inactive"));
}

// The waits run one after the other, so the real-time wait starts counting only in the frame that
// ended the scaled one.
Routine Timed(Host& host, double scaled, double real) {
  co_await WaitSeconds{scaled};
  host.journal.push_back("scaled at frame " + std::to_string(Time::FrameCount()));
  co_await WaitRealSeconds{real};
  host.journal.push_back("real at frame " + std::to_string(Time::FrameCount()));
}

// Two steps of 0.25 make up the scaled 0.5 at frame 2. With the time scale at 0, two more steps
// still add 0.5 real seconds, which ends the second wait at frame 4.
TEST_F(RoutineTest, ScaledSecondsFollowTheTimeScaleAndRealSecondsDoNot) {
  host_.StartRoutine(Timed(host_, 0.5, 0.5));
  world_.StepFrames(2, 0.25);
  EXPECT_EQ(host_.journal, (std::vector<std::string>{"scaled at frame 2"}));
  Time::SetTimeScale(0.0f);
  world_.StepFrames(2, 0.25);
  EXPECT_EQ(host_.journal, (std::vector<std::string>{"scaled at frame 2", "real at frame 4"}));
}

// At normal scale the first step of 0.25 would already cover the 0.1 wait; at scale 0 no scaled
// time passes at all.
TEST_F(RoutineTest, ScaledWaitHoldsWhileTimeIsStopped) {
  Time::SetTimeScale(0.0f);
  host_.StartRoutine(Timed(host_, 0.1, 0.0));
  world_.StepFrames(5, 0.25);
  EXPECT_TRUE(host_.journal.empty());
}

// Takes a pointer so that the condition sees changes the test makes between frames; a copied bool
// would stay false for good.
Routine Conditional(Host& host, const bool* flag) {
  co_await Until([flag] { return *flag; });
  host.journal.push_back("condition met at frame " + std::to_string(Time::FrameCount()));
}

// The flag is still false in frames 1 and 2 and is set between steps, so frame 3 is the first that
// can see it.
TEST_F(RoutineTest, ConditionIsCheckedEachFrame) {
  bool flag = false;
  host_.StartRoutine(Conditional(host_, &flag));
  world_.StepFrames(2, 0.1);
  flag = true;
  world_.StepFrame(0.1);
  EXPECT_EQ(host_.journal, (std::vector<std::string>{"condition met at frame 3"}));
}

// Three flags: a condition of three pointers is kept on the heap by the wait, where a second
// destruction of the operand's temporaries would free it twice.
Routine AllThree(Host& host, const bool* a, const bool* b, const bool* c) {
  co_await Until([a, b, c] { return *a && *b && *c; });
  host.journal.push_back("all three at frame " + std::to_string(Time::FrameCount()));
  co_await While([a] { return *a; });
  host.journal.push_back("first cleared at frame " + std::to_string(Time::FrameCount()));
}

TEST_F(RoutineTest, ConditionsOfSeveralCapturesWaitUntilAndWhileTheyHold) {
  bool flags[3] = {false, false, false};
  host_.StartRoutine(AllThree(host_, &flags[0], &flags[1], &flags[2]));
  // Each flag is set only after the check, so the wait is shown to hold with none, one and two
  // flags set during frames 1 to 3.
  for (bool& flag : flags) {
    world_.StepFrame(0.1);
    EXPECT_TRUE(host_.journal.empty());
    flag = true;
  }
  // Frame 4 sees all three flags and ends the first wait; in frame 5 the first flag is still set,
  // so While holds. Clearing it lets frame 6 end the routine.
  world_.StepFrames(2, 0.1);
  flags[0] = false;
  world_.StepFrame(0.1);
  EXPECT_EQ(host_.journal, (std::vector<std::string>{"all three at frame 4", "first cleared at frame 6"}));
}

// What the condition reads is owned by the routine's frame, not by the condition.
Routine OwnsWhatItWaitsOn(std::weak_ptr<bool>* watch) {
  auto answer = std::make_shared<bool>(false);
  *watch = answer;
  bool* seen = answer.get();
  co_await Until([seen] { return *seen; });
  // Keeps the routine alive for one more frame after the condition is met, so that the test can
  // tell the end of the wait from the end of the routine.
  co_await NextFrame{};
}

// The test holds only a weak_ptr, so expired() tells exactly when the routine lets go of its
// value. Frame 3 ends the condition wait, and frame 4 ends the routine and frees its frame.
TEST_F(RoutineTest, WhatAConditionReadsLivesInTheRoutineUntilItEnds) {
  std::weak_ptr<bool> answer;
  auto handle = host_.StartRoutine(OwnsWhatItWaitsOn(&answer));
  world_.StepFrames(2, 0.1);
  ASSERT_FALSE(answer.expired());
  *answer.lock() = true;
  world_.StepFrame(0.1);
  EXPECT_FALSE(answer.expired()) << "the routine still holds it after the wait";
  world_.StepFrame(0.1);
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_TRUE(answer.expired()) << "released once, with the routine's frame";
}

// Owners captured by value are refused when the routine is compiled.
struct Owning {
  std::shared_ptr<bool> flag;
  bool operator()() const { return *flag; }
};
// Has the same call operator as Owning but holds a plain pointer, so the kind of member is all
// that separates the accepted case from the refused one.
struct Pointing {
  const bool* flag;
  bool operator()() const { return *flag; }
};
// Turns "does this call compile" into a bool. It works only while Until refuses a condition in its
// declaration; an error inside its body would stop the build instead of giving false.
template <typename Condition>
concept AcceptedByUntil = requires(Condition condition) { Until(condition); };
static_assert(AcceptedByUntil<Pointing>);
static_assert(!AcceptedByUntil<Owning>);

Routine Inner(Host& host) {
  co_await NextFrame{};
  co_await NextFrame{};
  host.journal.push_back("inner done");
}
// Starting Inner runs it to its first suspension, and the returned handle is what Outer then waits
// on.
Routine Outer(Host& host) {
  co_await host.StartRoutine(Inner(host));
  host.journal.push_back("outer resumed");
}

// Inner needs two frames, so four steps leave room for Outer to resume. Only the order is pinned,
// not the frame.
TEST_F(RoutineTest, ARoutineWaitsForAnother) {
  host_.StartRoutine(Outer(host_));
  world_.StepFrames(4, 0.1);
  EXPECT_EQ(host_.journal, (std::vector<std::string>{"inner done", "outer resumed"}));
}

// Takes the task by value, so the routine's frame holds its own Task for as long as it waits.
Routine AwaitTask(Host& host, Task<int> task) {
  const int value = co_await task;
  host.journal.push_back("value " + std::to_string(value));
}
// Awaiting a failed task throws its exception into the routine, so the line after it is skipped.
Routine AwaitFailingTask(Host& host, Task<> task) {
  co_await task;
  host.journal.push_back("not reached");
}

TEST_F(RoutineTest, TasksCompletedOnAnotherThreadResumeRoutinesAndContinuationsOnTheMainThread) {
  TaskSource<int> source;
  host_.StartRoutine(AwaitTask(host_, source.GetTask()));
  std::thread::id continuationThread;
  source.GetTask().Then([&](const Task<int>& task) {
    continuationThread = std::this_thread::get_id();
    host_.journal.push_back("continuation " + std::to_string(task.Result()));
  });
  world_.StepFrame(0.1);
  EXPECT_TRUE(host_.journal.empty());
  // Joining guarantees that the result was set on the other thread before the next step, which is
  // where it gets delivered.
  std::thread worker([&] { source.SetResult(42); });
  worker.join();
  EXPECT_FALSE(source.SetResult(7)) << "a task completes once";
  world_.StepFrame(0.1);
  // The continuation comes first within the frame, although the routine began waiting before it
  // was attached.
  EXPECT_EQ(host_.journal, (std::vector<std::string>{"continuation 42", "value 42"}));
  EXPECT_EQ(continuationThread, std::this_thread::get_id());

  // Attached after completion: still posted, not run inside Then.
  bool late = false;
  source.GetTask().Then([&](const Task<int>&) { late = true; });
  EXPECT_FALSE(late);
  world_.StepFrame(0.1);
  EXPECT_TRUE(late);
}

// The exception ends the routine that awaited the task and reaches the log, while the ticker
// beside it counts both steps.
TEST_F(RoutineTest, FailuresInsideRoutinesAreLoggedAndEndOnlyThatRoutine) {
  TaskSource<> source;
  auto failing = host_.StartRoutine(AwaitFailingTask(host_, source.GetTask()));
  int ticks = 0;
  auto healthy = host_.StartRoutine(Ticker(host_, &ticks));
  source.SetException(std::make_exception_ptr(std::runtime_error("download failed")));
  world_.StepFrames(2, 0.1);
  EXPECT_FALSE(failing.IsRunning());
  EXPECT_TRUE(healthy.IsRunning());
  EXPECT_EQ(ticks, 2);
  EXPECT_TRUE(Logged(LogKind::Exception, "download failed"));
}

// Stopping does not cut off the step in progress: the code runs on to the next co_await and is not
// resumed after it. Destroying the coroutine inside the call would pull its frame away while it is
// executing.
Routine StopsItself(Host& host) {
  co_await NextFrame{};
  host.StopAllRoutines();
  host.journal.push_back("after stop, same step");
  co_await NextFrame{};
  host.journal.push_back("never");
}

TEST_F(RoutineTest, ARoutineMayStopItselfMidStep) {
  host_.StartRoutine(StopsItself(host_));
  world_.StepFrames(3, 0.1);
  EXPECT_EQ(host_.journal, (std::vector<std::string>{"after stop, same step"}));
}

TEST_F(RoutineTest, AsyncOperationsCanBeAwaited) {
  auto operation = std::make_shared<AsyncOperation>();
  // The lambda captures nothing on purpose: captures live in the closure object, not in the
  // coroutine's frame, whereas parameters are kept in the frame. The shared_ptr passed by value
  // therefore keeps the operation alive for the routine.
  auto routine = [](Host& host, std::shared_ptr<AsyncOperation> op) -> Routine {
    co_await op;
    host.journal.push_back("operation done");
  };
  host_.StartRoutine(routine(host_, operation));
  world_.StepFrame(0.1);
  operation->Complete();
  world_.StepFrame(0.1);
  EXPECT_EQ(host_.journal, (std::vector<std::string>{"operation done"}));
}

}  // namespace
}  // namespace Engine::Testing
