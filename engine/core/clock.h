#pragma once

#include <chrono>
#include <functional>

namespace Engine {

// The only way engine and game code read the time of day or a real-time stopwatch, so tests can
// set both. Defaults: the system clock and the steady clock.
class Clock {
 public:
  using WallTime = std::chrono::system_clock::time_point;
  using SteadyTime = std::chrono::steady_clock::time_point;

  // The wall clock (UTC time point; convert with LocalTime/UtcTime below for calendar fields).
  static WallTime Now();
  // A monotonic clock for measuring real time between frames.
  static SteadyTime SteadyNow();

  // Replaces the clocks; an empty function restores the default.
  static void SetWallSource(std::function<WallTime()> source);
  static void SetSteadySource(std::function<SteadyTime()> source);

  struct CalendarTime {
    int year, month, day, hour, minute, second, millisecond;
  };
  // Calendar fields of a time point in the local time zone and in UTC.
  static CalendarTime LocalTime(WallTime time);
  static CalendarTime UtcTime(WallTime time);
};

// A clock a test moves by hand; installs itself for its lifetime.
class ManualClock {
 public:
  explicit ManualClock(Clock::WallTime start = Clock::WallTime{});
  ~ManualClock();
  ManualClock(const ManualClock&) = delete;
  ManualClock& operator=(const ManualClock&) = delete;

  void Advance(std::chrono::milliseconds by);
  void SetWall(Clock::WallTime time);

 private:
  Clock::WallTime wall_;
  Clock::SteadyTime steady_;
};

}  // namespace Engine
