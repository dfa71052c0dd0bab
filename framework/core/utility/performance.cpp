/*
 * Measures the time between a start call and an end call that share a key, and writes the result
 * to the log. Both calls work on one map of start times guarded by a mutex, which they release
 * before logging. An entry lives until EndExecution takes it out or the run state callback clears
 * the map.
 */
#include "framework/core/utility/performance.h"

#include <chrono>
#include <map>
#include <mutex>
#include <optional>

#include "engine/core/clock.h"
#include "engine/core/run_state.h"
#include "framework/core/log/log.h"

namespace Velmora::Diagnostics {

namespace {
constexpr std::string_view kAlreadyMeasured = "The key {0} already is measured. ignoring";
constexpr std::string_view kNotMeasured = "The key {0} already not being currently measured. ignoring";
constexpr std::string_view kEnded = "Execution of {0} ended. Measured time: {1}. Approx: {2} 60FPS frames";
constexpr double kFrameSeconds = 1.0 / 60.0;

std::mutex mutex;
std::map<std::string, ::Engine::Clock::SteadyTime, std::less<>> started;

// A measure the run left open is not the next run's.
void ForgottenWithTheRun() {
  // The static initializer runs once, so the callback is registered a single time however often
  // StartExecution is called.
  [[maybe_unused]] static const bool added = (::Engine::RunState::Add("Velmora.Diagnostics.Performance", [] {
                                                std::lock_guard lock(mutex);
                                                started.clear();
                                              }),
                                              true);
}
}  // namespace

void Performance::StartExecution(std::string_view key) {
  ForgottenWithTheRun();
  {
    std::lock_guard lock(mutex);
    // emplace leaves an existing entry alone, so a repeated start logs a warning and the first
    // start time still counts.
    if (started.emplace(std::string(key), ::Engine::Clock::SteadyNow()).second) return;
  }
  Log::WarningFormat(kAlreadyMeasured, key);
}

void Performance::EndExecution(std::string_view key) {
  std::optional<::Engine::Clock::SteadyTime> start;
  {
    std::lock_guard lock(mutex);
    if (auto it = started.find(key); it != started.end()) {
      start = it->second;
      started.erase(it);
    }
  }
  if (!start) {
    Log::WarningFormat(kNotMeasured, key);
    return;
  }
  double seconds = std::chrono::duration<double>(::Engine::Clock::SteadyNow() - *start).count();
  // The frame figure is seconds divided by 1/60: 0.05 seconds gives about 3 frames.
  Log::InfoFormat(kEnded, key, seconds, static_cast<float>(seconds / kFrameSeconds));
}

}  // namespace Velmora::Diagnostics
