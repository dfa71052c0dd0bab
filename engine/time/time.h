#pragma once

#include <cstdint>

#include "engine/core/clock.h"

namespace Engine {

// The clocks of one world, advanced by the frame loop. Times are kept in double so that long runs
// and tests that compare sums of fixed deltas stay exact; the accessors hand out float as games use.
struct TimeState {
  static constexpr double kDefaultFixedDelta = 0.02;
  static constexpr double kSmoothingFactor = 0.2;

  double deltaTime = 0.0;          // scaled, of the current frame (the fixed delta inside fixed steps)
  double unscaledDeltaTime = 0.0;
  double smoothDeltaTime = 0.0;
  double time = 0.0;               // scaled time since start, at the beginning of the frame
  double unscaledTime = 0.0;
  double fixedDeltaTime = kDefaultFixedDelta;
  double fixedTime = 0.0;          // scaled time of the last fixed step
  double timeScale = 1.0;
  std::int64_t frameCount = 0;     // frames begun; 1 during the first frame
  bool inFixedStep = false;
  Clock::SteadyTime start = Clock::SteadyNow();
};

// Game-facing access to the current world's clocks.
class Time {
 public:
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float SmoothDeltaTime();
  static float TimeSinceStart();  // scaled
  static float UnscaledTime();
  static double TimeAsDouble();
  static float FixedDeltaTime();
  // Takes effect from the next fixed step; values at or below zero are refused with an error log.
  static void SetFixedDeltaTime(float seconds);
  static float FixedTime();
  static float TimeScale();
  // Negative scales are refused with an error log; 0 stops scaled time and fixed steps.
  static void SetTimeScale(float scale);
  static std::int64_t FrameCount();
  static bool InFixedTimeStep();
  // Seconds of the steady clock since the world started; moves inside a frame too.
  static float RealtimeSinceStartup();
  // Milliseconds of the steady clock since the world started.
  static std::int64_t Milliseconds();
};

}  // namespace Engine
