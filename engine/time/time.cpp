/*
 * Hands out the current world's clocks as floats and guards the two values a game may set. Nothing
 * is cached here: each call looks the world up again, so results follow whichever world is
 * current. The frame loop advances most of these values once a frame, while the two steady-clock
 * readings are computed on the spot.
 */
#include "engine/time/time.h"

#include <chrono>
#include <string>

#include "engine/core/console.h"
#include "engine/scene/world.h"

namespace Engine {

namespace {
constexpr std::string_view kBadFixedDelta = "Fixed delta time must be above zero; kept ";
constexpr std::string_view kBadTimeScale = "Time scale must not be negative; kept ";

TimeState& State() { return World::Current().Clocks(); }
}  // namespace

float Time::DeltaTime() { return static_cast<float>(State().deltaTime); }
float Time::UnscaledDeltaTime() { return static_cast<float>(State().unscaledDeltaTime); }
float Time::SmoothDeltaTime() { return static_cast<float>(State().smoothDeltaTime); }
float Time::TimeSinceStart() { return static_cast<float>(State().time); }
float Time::UnscaledTime() { return static_cast<float>(State().unscaledTime); }
double Time::TimeAsDouble() { return State().time; }
float Time::FixedDeltaTime() { return static_cast<float>(State().fixedDeltaTime); }

void Time::SetFixedDeltaTime(float seconds) {
  auto& state = State();
  // Negated so that NaN is refused too. A step of 0 would never drain the frame loop's
  // accumulator, and each frame would run up to its step limit.
  if (!(seconds > 0.0f)) {
    Console::Error(std::string(kBadFixedDelta) + std::to_string(state.fixedDeltaTime));
    return;
  }
  state.fixedDeltaTime = seconds;
}

float Time::FixedTime() { return static_cast<float>(State().fixedTime); }
float Time::TimeScale() { return static_cast<float>(State().timeScale); }

void Time::SetTimeScale(float scale) {
  auto& state = State();
  // Unlike the fixed delta, 0 passes; NaN does not.
  if (!(scale >= 0.0f)) {
    Console::Error(std::string(kBadTimeScale) + std::to_string(state.timeScale));
    return;
  }
  state.timeScale = scale;
}

std::int64_t Time::FrameCount() { return State().frameCount; }
bool Time::InFixedTimeStep() { return State().inFixedStep; }

float Time::RealtimeSinceStartup() {
  // A float grows coarse over long runs: after a day (86400 s) neighbouring values are about 8 ms
  // apart.
  return std::chrono::duration<float>(Clock::SteadyNow() - State().start).count();
}

std::int64_t Time::Milliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::SteadyNow() - State().start).count();
}

}  // namespace Engine
