#include "framework/core/loop_host/loop_host_service.h"

#include <algorithm>

#include "engine/scene/scene_functions.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "framework/core/log/log.h"

namespace Velmora {

template <typename... Args>
ForwardedEvent<Args...> LoopHostService::Forward(::Engine::Event<Args...> LoopHostComponent::*event) {
  return ForwardedEvent<Args...>([this, event]() -> ::Engine::Event<Args...>* {
    auto* host = behaviour_.Get();
    return host != nullptr ? &(host->*event) : nullptr;
  });
}

ForwardedEvent<> LoopHostService::FrameUpdate() { return Forward(&LoopHostComponent::UpdateEvent); }
ForwardedEvent<> LoopHostService::LateFrameUpdate() { return Forward(&LoopHostComponent::LateUpdateEvent); }
ForwardedEvent<bool> LoopHostService::ApplicationPause() { return Forward(&LoopHostComponent::ApplicationPauseEvent); }
ForwardedEvent<bool> LoopHostService::ApplicationFocus() { return Forward(&LoopHostComponent::ApplicationFocusEvent); }
ForwardedEvent<> LoopHostService::ApplicationQuit() { return Forward(&LoopHostComponent::ApplicationQuitEvent); }
ForwardedEvent<> LoopHostService::Disable() { return Forward(&LoopHostComponent::DisableEvent); }

LoopHostService::~LoopHostService() {
  auto* host = behaviour_.Get();
  if (host == nullptr) return;
  host->StopAllRoutines();
  // Never deinitialised: a start that failed and is being tried again drops this service. Its
  // object goes with it, or the next attempt would add a second host draining the queue, and
  // handlers of the failed attempt's services would still be called.
  host->UpdateEvent.Clear();
  host->LateUpdateEvent.Clear();
  host->ApplicationPauseEvent.Clear();
  host->ApplicationFocusEvent.Clear();
  host->ApplicationQuitEvent.Clear();
  host->DisableEvent.Clear();
  if (::Engine::World::TryCurrent() != nullptr && !host->GameObject().IsDestroyQueued()) ::Engine::Destroy(host->GameObject());
}

void LoopHostService::OnInitialize() {
  auto& host = ::Engine::SceneObject::Create(std::string(kHostObjectName));
  behaviour_ = &host.AddComponent<LoopHostComponent>();
  ::Engine::SceneManager::DontDestroyOnLoad(host);
}

void LoopHostService::OnDeinitialize() {
  if (auto* host = behaviour_.Get()) {
    host->StopAllRoutines();
    ::Engine::Destroy(host->GameObject());
  }
  wrappedRoutines_.clear();
  scheduledActions_.clear();
  behaviour_.Reset();
}

::Engine::RoutineHandle LoopHostService::StartRoutine(::Engine::Routine routine) {
  auto* host = behaviour_.Get();
  if (host == nullptr) return {};
  return host->StartRoutine(std::move(routine));
}

::Engine::RoutineHandle LoopHostService::StartRoutine(::Engine::Routine routine, RoutineCallback callback) {
  auto* host = behaviour_.Get();
  if (host == nullptr) return {};
  ::Engine::RoutineHandle inner = host->StartRoutine(std::move(routine));
  if (!inner) return {};
  // Entered before the wrapper starts: a routine that is already over completes the wrapper inside
  // StartRoutine, and its removal must find the entry.
  wrappedRoutines_.push_back({inner, {}});
  ::Engine::RoutineHandle wrapper = host->StartRoutine(WaitThenCall(inner, std::move(callback)));
  auto entry = std::find_if(wrappedRoutines_.begin(), wrappedRoutines_.end(),
                            [&](const WrappedRoutine& w) { return w.routine == inner; });
  if (entry != wrappedRoutines_.end()) entry->wrapper = wrapper;
  return wrapper;
}

::Engine::Routine LoopHostService::WaitThenCall(::Engine::RoutineHandle routine, RoutineCallback callback) {
  co_await routine;
  ForgetWrapper(routine);
  if (callback) callback(routine);
}

void LoopHostService::ForgetWrapper(const ::Engine::RoutineHandle& routine) {
  std::erase_if(wrappedRoutines_, [&](const WrappedRoutine& w) { return w.routine == routine; });
}

void LoopHostService::StopRoutine(const ::Engine::RoutineHandle& routine) {
  auto* host = behaviour_.Get();
  if (host == nullptr || !routine) return;
  auto entry = std::find_if(wrappedRoutines_.begin(), wrappedRoutines_.end(), [&](const WrappedRoutine& w) {
    return w.routine == routine || w.wrapper == routine;
  });
  if (entry == wrappedRoutines_.end()) {
    host->StopRoutine(routine);
    return;
  }
  WrappedRoutine stopped = *entry;
  wrappedRoutines_.erase(entry);
  host->StopRoutine(stopped.wrapper);
  host->StopRoutine(stopped.routine);
}

void LoopHostService::InvokeAfter(float delaySeconds, ::Engine::Action action) {
  Schedule(delaySeconds, std::move(action), false);
}

void LoopHostService::InvokeAfterRealtime(float delaySeconds, ::Engine::Action action) {
  Schedule(delaySeconds, std::move(action), true);
}

void LoopHostService::Schedule(float delaySeconds, ::Engine::Action action, bool realtime) {
  auto* host = behaviour_.Get();
  if (host == nullptr || !action) return;
  auto pending = std::find_if(scheduledActions_.begin(), scheduledActions_.end(),
                              [&](const ScheduledAction& s) { return s.action == action; });
  if (pending != scheduledActions_.end()) {
    host->StopRoutine(pending->routine);
    scheduledActions_.erase(pending);
  }
  ::Engine::RoutineHandle routine = host->StartRoutine(InvokeAfterRoutine(delaySeconds, action, realtime));
  if (routine) scheduledActions_.push_back({std::move(action), routine});
}

::Engine::Routine LoopHostService::InvokeAfterRoutine(double delaySeconds, ::Engine::Action action, bool realtime) {
  // The call itself is not a resumption: the first look at the fraction is on the next frame.
  co_await ::Engine::NextFrame{};
  // Without a positive delay the fraction is full at once; dividing by it would give NaN (0/0 while
  // the time scale is 0) or a fraction that never grows (a negative delay), and the action would
  // never run.
  double fraction = delaySeconds > 0.0 ? 0.0 : 1.0;
  while (fraction < 1.0) {
    const auto& clocks = ::Engine::World::Current().Clocks();
    fraction += (realtime ? clocks.unscaledDeltaTime : clocks.deltaTime) / delaySeconds;
    co_await ::Engine::NextFrame{};
  }
  // Forgotten before the call, so an action that schedules itself again keeps its new entry.
  ForgetSchedule(action);
  action();
}

void LoopHostService::ForgetSchedule(const ::Engine::Action& action) {
  std::erase_if(scheduledActions_, [&](const ScheduledAction& s) { return s.action == action; });
}

void LoopHostService::CancelInvokeAfter(const ::Engine::Action& action) {
  auto pending = std::find_if(scheduledActions_.begin(), scheduledActions_.end(),
                              [&](const ScheduledAction& s) { return s.action == action; });
  if (pending == scheduledActions_.end()) {
    Log::Warning(kCancelNotFoundWarning);
    return;
  }
  ::Engine::RoutineHandle routine = pending->routine;
  scheduledActions_.erase(pending);
  if (auto* host = behaviour_.Get()) host->StopRoutine(routine);
}

}  // namespace Velmora
