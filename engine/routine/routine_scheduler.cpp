/*
 * Steps coroutines from the frame loop. Start runs a routine up to its first wait at once; after
 * that, each phase walks the list, asks IsDue and resumes what is due, and Resume stamps the new
 * wait with its earliest frame and deadline. Ending takes two stages: Finish marks the state and
 * frees the coroutine, and Compact drops the entry once no walk is in progress, so indices stay
 * valid while resumed code starts or stops other routines.
 */
#include "engine/routine/routine_scheduler.h"

#include <algorithm>

#include "engine/core/console.h"
#include "engine/scene/behaviour.h"
#include "engine/time/time.h"

namespace Engine {

namespace {
constexpr std::string_view kInactiveStart = "Routine couldn't be started because the object is inactive: ";
}

bool RoutineHandle::IsRunning() const {
  auto state = state_.lock();
  return state && !state->finished;
}

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine, std::string name) {
  if (!routine) return {};
  if (!owner.GameObject().ActiveInHierarchy() || owner.GameObject().IsDestroyQueued()) {
    Console::Error(std::string(kInactiveStart) + owner.GameObject().Name(), &owner);
    return {};
  }
  auto state = std::make_shared<detail::RoutineState>();
  state->routine = std::move(routine);
  state->owner = &owner;
  state->name = std::move(name);
  // Listed before its first step runs, so a StopAll or StopNamed made inside that step finds it.
  routines_.push_back(state);
  Resume(state);
  return RoutineHandle(state);
}

void RoutineScheduler::Resume(const std::shared_ptr<detail::RoutineState>& state) {
  auto& handle = state->routine.handle_;
  state->running = true;
  handle.resume();
  state->running = false;
  auto& promise = handle.promise();
  if (promise.exception) {
    Console::LogException(promise.exception, state->owner.Get());
    promise.exception = nullptr;
    Finish(*state);
    return;
  }
  if (handle.done() || state->finished) {
    Finish(*state);
    return;
  }
  auto& wait = promise.wait;
  const bool endOfFrame = wait.kind == detail::WaitKind::EndOfFrame;
  // A routine suspending in frame 10 is due from frame 11, except for an end-of-frame wait made
  // before that phase, which is due in frame 10. Made during the phase, it waits for frame 11 and
  // cannot resume twice in one walk.
  state->dueFrame = time_.frameCount + ((endOfFrame && !inEndOfFrame_) ? 0 : 1);
  if (wait.kind == detail::WaitKind::ScaledSeconds) state->deadline = time_.time + wait.seconds;
  if (wait.kind == detail::WaitKind::RealSeconds) state->deadline = time_.unscaledTime + wait.seconds;
  state->wait = std::move(wait);
}

void RoutineScheduler::Finish(detail::RoutineState& state) {
  state.finished = true;
  // A routine that stops itself is destroyed once it has suspended, never while it runs.
  if (!state.running) {
    // Moved to a local first, so destructors in the coroutine frame that call back into the
    // scheduler find this state finished and already empty. For a routine that stopped itself,
    // Resume calls Finish again after the suspension and gets here.
    auto routine = std::move(state.routine);
    state.wait.condition = nullptr;
  }
}

bool RoutineScheduler::IsDue(detail::RoutineState& state, bool endOfFrame) {
  const auto& wait = state.wait;
  if (time_.frameCount < state.dueFrame) return false;
  if ((wait.kind == detail::WaitKind::EndOfFrame) != endOfFrame) return false;
  switch (wait.kind) {
    case detail::WaitKind::NextFrame:
    case detail::WaitKind::EndOfFrame:
      return true;
    case detail::WaitKind::ScaledSeconds:
      return time_.time >= state.deadline;
    case detail::WaitKind::RealSeconds:
      return time_.unscaledTime >= state.deadline;
    case detail::WaitKind::Condition: {
      bool due = false;
      bool failed = true;
      CallGuarded(
          [&] {
            due = wait.condition();
            failed = false;
          },
          state.owner.Get());
      // The flag is cleared just after the condition returns, so a condition that throws ends its
      // routine instead of being asked again next frame.
      if (failed) Finish(state);
      return due && !failed;
    }
  }
  return false;
}

void RoutineScheduler::ResumeDue(bool endOfFrame) {
  ++walking_;
  inEndOfFrame_ = endOfFrame;
  // Routines started during the walk wait for the next one.
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // A copy of the pointer, since a resumed routine may start another and make the vector
    // reallocate.
    auto state = routines_[i];
    if (state->finished) continue;
    if (!state->owner) {
      Finish(*state);
      continue;
    }
    if (IsDue(*state, endOfFrame)) Resume(state);
  }
  inEndOfFrame_ = false;
  --walking_;
  Compact();
}

void RoutineScheduler::ResumeFramePhase() { ResumeDue(false); }
void RoutineScheduler::ResumeEndOfFrame() { ResumeDue(true); }

void RoutineScheduler::Stop(const RoutineHandle& routine) {
  if (auto state = routine.state_.lock(); state && !state->finished) Finish(*state);
}

void RoutineScheduler::StopNamed(const Behaviour& owner, std::string_view name) {
  ++walking_;
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    auto& state = *routines_[i];
    if (!state.finished && state.owner.Get() == &owner && state.name == name) Finish(state);
  }
  --walking_;
  Compact();
}

void RoutineScheduler::StopAll(const Behaviour& owner) {
  ++walking_;
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    auto& state = *routines_[i];
    if (!state.finished && state.owner.Get() == &owner) Finish(state);
  }
  --walking_;
  Compact();
}

void RoutineScheduler::StopEverything() {
  ++walking_;
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    if (!routines_[i]->finished) Finish(*routines_[i]);
  }
  --walking_;
  Compact();
}

std::size_t RoutineScheduler::RunningCount() const {
  return std::count_if(routines_.begin(), routines_.end(), [](const auto& state) { return !state->finished; });
}

void RoutineScheduler::Compact() {
  if (walking_ > 0) return;
  // A routine that stopped itself is finished but still running; its entry stays until it has
  // suspended.
  std::erase_if(routines_, [](const auto& state) { return state->finished && !state->running; });
}

}  // namespace Engine
