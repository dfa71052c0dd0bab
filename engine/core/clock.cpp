/*
 * Hands out wall and steady time from sources that can be replaced while the program runs. Now and
 * SteadyNow copy the installed function under the lock and call the copy after releasing it, using
 * the standard clocks when it is empty. ManualClock installs functions that read its own members
 * and sets both sources back to the defaults when it is destroyed.
 */
#include "engine/core/clock.h"

#include <ctime>
#include <mutex>

namespace Engine {

namespace {
struct Sources {
  std::mutex mutex;
  std::function<Clock::WallTime()> wall;
  std::function<Clock::SteadyTime()> steady;
};

Sources& State() {
  static auto* sources = new Sources();
  return *sources;
}

Clock::CalendarTime FromTm(const std::tm& tm, Clock::WallTime time) {
  auto sinceEpoch = time.time_since_epoch();
  auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000;
  if (millis < 0) millis += 1000;
  // std::tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(millis)};
}
}  // namespace

Clock::WallTime Clock::Now() {
  auto& state = State();
  std::function<WallTime()> source;
  {
    std::lock_guard lock(state.mutex);
    // The mutex is not recursive; calling the copy outside the lock lets a source use Clock itself
    // without a deadlock.
    source = state.wall;
  }
  return source ? source() : std::chrono::system_clock::now();
}

Clock::SteadyTime Clock::SteadyNow() {
  auto& state = State();
  std::function<SteadyTime()> source;
  {
    std::lock_guard lock(state.mutex);
    source = state.steady;
  }
  return source ? source() : std::chrono::steady_clock::now();
}

void Clock::SetWallSource(std::function<WallTime()> source) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.wall = std::move(source);
}

void Clock::SetSteadySource(std::function<SteadyTime()> source) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.steady = std::move(source);
}

Clock::CalendarTime Clock::LocalTime(WallTime time) {
  std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm tm{};
  // The _r form fills our own struct, so threads do not share a static result.
  localtime_r(&seconds, &tm);
  return FromTm(tm, time);
}

Clock::CalendarTime Clock::UtcTime(WallTime time) {
  std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  return FromTm(tm, time);
}

ManualClock::ManualClock(Clock::WallTime start) : wall_(start), steady_(Clock::SteadyTime{}) {
  // The functions hold this object's address, so it must stay in place while they are installed;
  // that is why copying is deleted.
  Clock::SetWallSource([this] { return wall_; });
  Clock::SetSteadySource([this] { return steady_; });
}

ManualClock::~ManualClock() {
  Clock::SetWallSource(nullptr);
  Clock::SetSteadySource(nullptr);
}

void ManualClock::Advance(std::chrono::milliseconds by) {
  wall_ += by;
  steady_ += by;
}

// Moves the wall clock alone, as when a user changes the system time; measured intervals stay
// unaffected.
void ManualClock::SetWall(Clock::WallTime time) { wall_ = time; }

}  // namespace Engine
