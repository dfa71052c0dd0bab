/*
 * Runs a frame as a fixed sequence of phases over the world's clocks, lifecycle callbacks and
 * routines. Step is the core; the real-time and simulated variants only choose its delta, and the
 * first also sleeps. The clocks advance before anything else, so each later phase reads the new
 * frame's times. The accumulator carries scaled time that has not yet filled a fixed step over to
 * the next frame.
 */
#include "engine/time/frame_loop.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/core/checks.h"
#include "engine/core/clock.h"
#include "engine/core/console.h"
#include "engine/core/main_thread.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"

namespace Engine {

namespace {
// Fixed steps are due when the accumulator reaches the step less this much: sums of decimal deltas
// in binary fall a hair short of the exact value.
constexpr double kFixedStepTolerance = 1e-9;
}  // namespace

template <typename... Args>
void FrameLoop::RaiseHook(const Event<Args...>& hook, Args... args) {
  CallGuarded([&] { hook.Raise(args...); });
}

void FrameLoop::AdvanceClocks(double deltaSeconds) {
  auto& time = world_.Clocks();
  // Negated so that NaN, which fails the comparison, becomes 0 just as a negative length does.
  if (!(deltaSeconds >= 0.0)) deltaSeconds = 0.0;
  ++time.frameCount;
  time.unscaledDeltaTime = deltaSeconds;
  time.deltaTime = deltaSeconds * time.timeScale;
  time.unscaledTime += deltaSeconds;
  time.time += time.deltaTime;
  // The first frame seeds the average; later ones move it a fifth of the way: from 0.020 with a
  // delta of 0.030 it goes to 0.022.
  time.smoothDeltaTime = time.frameCount == 1
                             ? time.deltaTime
                             : time.smoothDeltaTime + TimeState::kSmoothingFactor * (time.deltaTime - time.smoothDeltaTime);
}

void FrameLoop::RunFixedSteps() {
  auto& time = world_.Clocks();
  auto& lifecycle = world_.Lifecycles();
  fixedAccumulator_ += time.deltaTime;
  fixedStepsLastFrame_ = 0;
  const double frameDelta = time.deltaTime;
  // With a step of 0.02, a frame of 0.05 runs two steps and leaves 0.01 for the next frame.
  while (fixedAccumulator_ + kFixedStepTolerance >= time.fixedDeltaTime) {
    // Reached only when a ninth step is due: a frame of 1 s at 0.02 runs 0.16 s of steps and drops
    // the other 0.84, so fixedTime falls behind time.
    if (fixedStepsLastFrame_ == kMaxFixedStepsPerFrame) {
      fixedAccumulator_ = 0.0;
      break;
    }
    // Read each step: a callback may change the fixed delta (slow motion).
    const double step = time.fixedDeltaTime;
    fixedAccumulator_ -= step;
    time.fixedTime += step;
    // Callbacks that read the delta time see the step while it runs; the frame's own delta is put
    // back afterwards for Update.
    time.deltaTime = step;
    time.inFixedStep = true;
    lifecycle.RunStarts();
    lifecycle.RunFixedUpdates();
    RaiseHook(PhysicsHook, static_cast<float>(step));
    time.inFixedStep = false;
    time.deltaTime = frameDelta;
    ++fixedStepsLastFrame_;
  }
}

void FrameLoop::Step(double deltaSeconds) {
  ENGINE_ASSERT_MAIN_THREAD("A frame was stepped");
  auto& lifecycle = world_.Lifecycles();
  auto& routines = world_.Routines();
  AdvanceClocks(deltaSeconds);
  DrainMainThreadQueue();
  SceneManager::ProcessPendingOperations();
  RaiseHook(InputHook);
  lifecycle.RunStarts();
  RunFixedSteps();
  // Callbacks in the fixed steps can leave new Starts due, and those belong before the Updates.
  lifecycle.RunStarts();
  lifecycle.RunUpdates();
  routines.ResumeFramePhase();
  RaiseHook(AnimationHook);
  lifecycle.RunLateUpdates();
  RaiseHook(RenderHook);
  routines.ResumeEndOfFrame();
  lifecycle.ProcessDestroyQueue();
  RaiseHook(FrameEnded);
}

void FrameLoop::StepFrames(int count, double deltaSeconds) {
  for (int i = 0; i < count; ++i) Step(deltaSeconds);
}

void FrameLoop::RunRealtimeFrame() {
  using namespace std::chrono;
  const auto now = duration_cast<nanoseconds>(Clock::SteadyNow().time_since_epoch()).count();
  // The first frame has no predecessor to measure from and gets a length of 0.
  const double delta = lastRealFrameValid_ ? static_cast<double>(now - lastRealFrameNanos_) / 1e9 : 0.0;
  lastRealFrameNanos_ = now;
  lastRealFrameValid_ = true;
  Step(delta);
  if (targetFrameRate_ > 0 && !displayPaced_) {
    // The deadline counts from the frame's start, so work is part of the budget: at 50 frames per
    // second, 12 ms of work leaves a sleep of 8 ms. An overrun is not made up later.
    const auto frameEnd = lastRealFrameNanos_ + static_cast<std::int64_t>(1e9 / targetFrameRate_);
    const auto after = duration_cast<nanoseconds>(Clock::SteadyNow().time_since_epoch()).count();
    if (after < frameEnd) std::this_thread::sleep_for(nanoseconds(frameEnd - after));
  }
}

double FrameLoop::SimulatedFrameDelta() const {
  return 1.0 / (targetFrameRate_ > 0 ? targetFrameRate_ : kSimulatedFrameRate);
}

void FrameLoop::RunSimulatedFrame() { Step(SimulatedFrameDelta()); }

}  // namespace Engine
