#pragma once

#include <cstdint>

#include "engine/core/event.h"

namespace Engine {

class World;

// One frame, in order (docs/engine-frame.md has the reasons):
//   clocks, main-thread posts, scene loads and unloads, input hook, Start, fixed steps (FixedUpdate,
//   physics hook), Update, routines, animation hook, LateUpdate, render hook, end-of-frame routines,
//   destruction.
// Hooks are where engine modules plug in. A hook handler that throws is logged and the frame goes on.
class FrameLoop {
 public:
  // A frame owes at most this many fixed steps; the backlog beyond it is dropped, so a long stall
  // (a debugger, a slow load) does not make the next frames spend their time catching up.
  static constexpr int kMaxFixedStepsPerFrame = 8;

  explicit FrameLoop(World& world) : world_(world) {}

  Event<> InputHook;
  // Raised after each fixed step's FixedUpdate callbacks, with the fixed delta.
  Event<float> PhysicsHook;
  Event<> AnimationHook;
  Event<> RenderHook;
  // Raised last in the frame, after destruction.
  Event<> FrameEnded;

  // Runs one frame whose real (unscaled) length was deltaSeconds.
  void Step(double deltaSeconds);
  void StepFrames(int count, double deltaSeconds);
  // Runs one frame measured on the steady clock and then waits to honour the target frame rate,
  // unless the display paces the frames already.
  void RunRealtimeFrame();
  // Runs one frame at once whose length is one frame at the target frame rate (kSimulatedFrameRate
  // without a target): the frames of an unpaced headless run, as fast as the work allows, with the
  // deltas a paced run would ideally get.
  void RunSimulatedFrame();
  static constexpr int kSimulatedFrameRate = 60;
  double SimulatedFrameDelta() const;

  // Frames per second the real-time loop aims at; 0 or less: as fast as it can.
  int TargetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }
  // Presenting waits for the display at the target rate (vsync), so the real-time loop does not.
  void SetDisplayPaced(bool paced) { displayPaced_ = paced; }
  bool DisplayPaced() const { return displayPaced_; }

  int FixedStepsLastFrame() const { return fixedStepsLastFrame_; }

 private:
  void AdvanceClocks(double deltaSeconds);
  void RunFixedSteps();
  template <typename... Args>
  void RaiseHook(const Event<Args...>& hook, Args... args);

  World& world_;
  double fixedAccumulator_ = 0.0;
  int fixedStepsLastFrame_ = 0;
  int targetFrameRate_ = -1;
  bool displayPaced_ = false;
  bool lastRealFrameValid_ = false;
  std::int64_t lastRealFrameNanos_ = 0;
};

}  // namespace Engine
