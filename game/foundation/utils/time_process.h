#pragma once

#include <chrono>

namespace Utils {

// A countdown of whole minutes from a start time, driven by the caller's clock.
class TimeProcess {
 public:
  using TimePoint = std::chrono::system_clock::time_point;
  using TimeSpan = std::chrono::system_clock::duration;

  enum class State { Idle = 0, Processing = 1, ReadyForCompletation = 2 };

  void Start(TimePoint startTime, int durationInMinutes);
  void Update(TimePoint now);
  void Complete() { state = State::Idle; }

  TimePoint startTime{};
  int durationInMinutes = 0;
  State state = State::Idle;
  TimeSpan estimatedTime{};
  float percent = 0.0f;
};

}  // namespace Utils
