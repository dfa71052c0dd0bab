#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/routine/routine.h"

namespace Engine {

class Behaviour;
struct TimeState;

namespace detail {
struct RoutineState {
  Routine routine;
  Ref<Behaviour> owner;
  std::string name;
  Wait wait;
  std::int64_t dueFrame = 0;  // the first frame in which the wait is checked
  double deadline = 0.0;
  bool running = false;
  bool finished = false;
};
}  // namespace detail

// Runs the routines of all behaviours. A wait is checked from the frame after the one in which the
// routine suspended (end-of-frame waits: at the end of the same frame), so a routine never resumes
// twice in one phase.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(const TimeState& time) : time_(time) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle Start(Behaviour& owner, Routine routine, std::string name);
  void Stop(const RoutineHandle& routine);
  void StopNamed(const Behaviour& owner, std::string_view name);
  void StopAll(const Behaviour& owner);
  void StopEverything();

  // The routines phase (after Update) and the end-of-frame phase.
  void ResumeFramePhase();
  void ResumeEndOfFrame();

  std::size_t RunningCount() const;

 private:
  friend class RoutineHandle;
  void Resume(const std::shared_ptr<detail::RoutineState>& state);
  void Finish(detail::RoutineState& state);
  bool IsDue(detail::RoutineState& state, bool endOfFrame);
  void ResumeDue(bool endOfFrame);
  void Compact();

  const TimeState& time_;
  std::vector<std::shared_ptr<detail::RoutineState>> routines_;
  int walking_ = 0;
  bool inEndOfFrame_ = false;
};

}  // namespace Engine
