/*
 * Steps the world with chosen deltas and checks the phase order, the number of fixed steps, the
 * clocks and the running of posted work. Phases and Recorder write their callbacks to a journal or
 * counters, and the hooks of the loop add entries of their own. Time settings and leftover time
 * persist between the steps of a test, so the order of steps and setters matters.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/main_thread.h"
#include "engine/routine/routine.h"
#include "engine/time/time.h"
#include "tests/engine/scene/scene_test_support.h"

namespace Engine::Testing {
namespace {

using FrameLoopTest = WorldTest;

class Phases : public Behaviour {
 public:
  explicit Phases(std::vector<std::string>* journal) : journal_(journal) {}
  Routine EndOfFrames() {
    for (;;) {
      co_await EndOfFrame{};
      journal_->push_back("EndOfFrame");
    }
  }
  Routine Frames() {
    for (;;) {
      co_await NextFrame{};
      journal_->push_back("Routine");
    }
  }

 protected:
  // Starting a routine runs it up to its first co_await; the entries come after the wait, so
  // starting adds nothing to the journal by itself.
  void Start() override {
    StartRoutine(Frames());
    StartRoutine(EndOfFrames());
  }
  void FixedUpdate() override { journal_->push_back("FixedUpdate"); }
  void Update() override { journal_->push_back("Update"); }
  void LateUpdate() override { journal_->push_back("LateUpdate"); }
  void OnDestroy() override { journal_->push_back("OnDestroy"); }

 private:
  std::vector<std::string>* journal_;
};

TEST_F(FrameLoopTest, AFrameRunsItsPhasesInOrder) {
  auto& loop = world_.Loop();
  loop.InputHook += [&] { journal.push_back("Input"); };
  loop.PhysicsHook += [&](float) { journal.push_back("Physics"); };
  loop.AnimationHook += [&] { journal.push_back("Animation"); };
  loop.RenderHook += [&] { journal.push_back("Render"); };
  auto& object = SceneObject::Create("phases");
  object.AddComponent<Phases>(&journal);
  world_.StepFrame(0.02);  // Start runs the routines up to their first wait
  journal.clear();
  PostToMainThread([&] { journal.push_back("Post"); });
  Destroy(object);
  // 0.04 s holds two fixed steps of 0.02, so FixedUpdate and Physics alternate twice before the
  // single Update. The object was queued for destruction before the frame, yet it takes part in
  // its phases and gets OnDestroy last.
  world_.StepFrame(0.04);
  EXPECT_EQ(journal, (std::vector<std::string>{"Post", "Input", "FixedUpdate", "Physics", "FixedUpdate", "Physics",
                                               "Update", "Routine", "Animation", "LateUpdate", "Render", "EndOfFrame",
                                               "OnDestroy"}));
}

// The rows share one world, so time left over by a row counts in the next and their order can't
// change: 0.05 runs two steps and leaves 0.01, which with 0.03 makes the 0.04 for two more.
TEST_F(FrameLoopTest, FixedStepsCatchUpUpToTheCapAndFollowARuntimeChange) {
  auto& recorder = SceneObject::Create("r").AddComponent<Recorder>(nullptr, "r");
  struct Case {
    double fixed, delta;
    int expectedSteps;
  };
  const Case cases[] = {
      {0.02, 0.02, 1},
      {0.02, 0.05, 2},  // 0.01 carried over
      {0.02, 0.03, 2},  // carried 0.01 + 0.03
      {0.01, 0.03, 3},  // slow motion
      {0.02, 1.00, FrameLoop::kMaxFixedStepsPerFrame},
      {0.02, 0.019, 0},  // the dropped backlog does not come back
  };
  for (const auto& c : cases) {
    Time::SetFixedDeltaTime(static_cast<float>(c.fixed));
    const int before = recorder.fixedUpdates;
    world_.StepFrame(c.delta);
    EXPECT_EQ(recorder.fixedUpdates - before, c.expectedSteps) << c.fixed << " " << c.delta;
    EXPECT_EQ(world_.Loop().FixedStepsLastFrame(), c.expectedSteps);
  }
  Time::SetFixedDeltaTime(0.0f);
  EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f);
  EXPECT_TRUE(Logged(LogKind::Error, "Fixed delta"));
}

TEST_F(FrameLoopTest, ClocksScaledUnscaledAndSmoothed) {
  EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f);
  world_.StepFrame(0.1);
  EXPECT_EQ(Time::FrameCount(), 1);
  EXPECT_FLOAT_EQ(Time::SmoothDeltaTime(), 0.1f);
  Time::SetTimeScale(0.5f);
  world_.StepFrame(0.2);
  // 0.2 s at scale 0.5 is 0.1 s of scaled time. The scaled clock then stands at 0.1 + 0.1 = 0.2
  // and the unscaled one at 0.1 + 0.2 = 0.3.
  EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.1f);
  EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.2f);
  EXPECT_FLOAT_EQ(Time::TimeSinceStart(), 0.2f);
  EXPECT_FLOAT_EQ(Time::UnscaledTime(), 0.3f);
  EXPECT_FLOAT_EQ(Time::SmoothDeltaTime(), 0.1f);
  Time::SetTimeScale(0.0f);
  world_.StepFrame(0.5);
  EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.0f);
  EXPECT_FLOAT_EQ(Time::SmoothDeltaTime(), 0.08f);  // 0.1 + 0.2 * (0 - 0.1)
  EXPECT_EQ(world_.Loop().FixedStepsLastFrame(), 0);
  Time::SetTimeScale(-1.0f);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f);
  EXPECT_EQ(Time::FrameCount(), 3);
}

TEST_F(FrameLoopTest, RealTimeComesFromTheInjectableClock) {
  ManualClock clock;
  // The clock has to exist before the world, which takes its start time from it; advancing 1500 ms
  // then reads as 1.5 s.
  World world;  // starts on the manual clock
  clock.Advance(std::chrono::milliseconds(1500));
  EXPECT_EQ(Time::Milliseconds(), 1500);
  EXPECT_FLOAT_EQ(Time::RealtimeSinceStartup(), 1.5f);
}

TEST_F(FrameLoopTest, PostsFromWorkerThreadsRunOnTheFirstFrame) {
  std::thread::id ranOn;
  std::thread worker([&] { PostToMainThread([&] { ranOn = std::this_thread::get_id(); }); });
  // Joining first makes sure that the post is queued before the frame runs, so the first frame is
  // bound to find it.
  worker.join();
  world_.StepFrame(0.01);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

// The same script stepped twice with the same delta gives the same journal and clocks.
std::vector<std::string> RunScript() {
  std::vector<std::string> journal;
  // A fresh world for each run: the time scale of 0.25 and the fixed step of 0.01 set below must
  // not carry over, or the second journal would differ from the first.
  World world;
  auto& object = SceneObject::Create("a");
  auto& recorder = object.AddComponent<Recorder>(&journal, "a");
  recorder.onUpdate = [&](Recorder& self) {
    if (Time::FrameCount() == 3) Time::SetTimeScale(0.25f);
    if (Time::FrameCount() == 5) Time::SetFixedDeltaTime(0.01f);
    journal.push_back(std::to_string(Time::TimeAsDouble()));
    if (Time::FrameCount() == 7) Destroy(self.GameObject());
  };
  world.StepFrames(10, 1.0 / 60.0);
  journal.push_back(std::to_string(Time::FixedTime()));
  return journal;
}

TEST_F(FrameLoopTest, SteppingIsDeterministicForAFixedDelta) {
  const auto first = RunScript();
  const auto second = RunScript();
  EXPECT_EQ(first, second);
  // Keeps two empty or very short journals from passing as equal.
  EXPECT_GT(first.size(), 20u);
}

}  // namespace
}  // namespace Engine::Testing
