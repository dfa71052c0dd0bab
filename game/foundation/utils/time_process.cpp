/*
 * Derives the time left and the share done from the caller's clock: 3 minutes into a 12-minute run
 * percent is 0.25. After Complete, further updates leave the state Idle.
 */
#include "game/foundation/utils/time_process.h"

namespace Utils {

void TimeProcess::Start(TimePoint start, int minutes) {
  startTime = start;
  durationInMinutes = minutes;
  state = State::Processing;
}

void TimeProcess::Update(TimePoint now) {
  const auto duration = std::chrono::minutes(durationInMinutes);
  estimatedTime = startTime + duration - now;
  const double remaining = std::chrono::duration<double>(estimatedTime).count();
  percent = static_cast<float>(1.0 - remaining / (durationInMinutes * 60.0));
  if (state == State::Processing && estimatedTime <= TimeSpan::zero()) state = State::ReadyForCompletation;
}

}  // namespace Utils
