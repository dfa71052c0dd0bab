#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/ref.h"
#include "framework/core/loop_host/i_loop_host_service.h"
#include "framework/core/loop_host/loop_host_component.h"

namespace Velmora {

// The loop host: one scene object, "LoopHost", kept across scene changes, whose hidden component
// forwards the engine's callbacks and drains the main-thread queue every frame.
class LoopHostService : public CoreService, public ILoopHostService {
 public:
  static constexpr std::string_view kHostObjectName = "LoopHost";
  static constexpr std::string_view kCancelNotFoundWarning = "Could not find delegate. Impossible to cancel invokation.";

  LoopHostService() = default;
  // Routines on the host call back into this object; none may outlive it.
  ~LoopHostService() override;
  LoopHostService(const LoopHostService&) = delete;
  LoopHostService& operator=(const LoopHostService&) = delete;

  ForwardedEvent<> FrameUpdate() override;
  ForwardedEvent<> LateFrameUpdate() override;
  ForwardedEvent<bool> ApplicationPause() override;
  ForwardedEvent<bool> ApplicationFocus() override;
  ForwardedEvent<> ApplicationQuit() override;
  ForwardedEvent<> Disable() override;

  ::Engine::RoutineHandle StartRoutine(::Engine::Routine routine) override;
  // The callback receives the routine itself once it has finished; the handle returned is the
  // wrapper's, and StopRoutine accepts either.
  ::Engine::RoutineHandle StartRoutine(::Engine::Routine routine, RoutineCallback callback) override;
  void StopRoutine(const ::Engine::RoutineHandle& routine) override;

  // Runs the action once, after the delay in scaled game time, never in the calling frame. A call for
  // an action that is already pending replaces that schedule. A delay of 0 or less runs it on the next
  // resumption, also while the time scale is 0.
  void InvokeAfter(float delaySeconds, ::Engine::Action action) override;
  void InvokeAfterRealtime(float delaySeconds, ::Engine::Action action) override;
  void CancelInvokeAfter(const ::Engine::Action& action) override;

  // The host component; empty before Initialize and once the object is destroyed.
  LoopHostComponent* Behaviour() const { return behaviour_.Get(); }

 protected:
  void OnInitialize() override;
  void OnDeinitialize() override;

 private:
  struct WrappedRoutine {
    ::Engine::RoutineHandle routine;
    ::Engine::RoutineHandle wrapper;
  };
  struct ScheduledAction {
    ::Engine::Action action;
    ::Engine::RoutineHandle routine;
  };

  template <typename... Args>
  ForwardedEvent<Args...> Forward(::Engine::Event<Args...> LoopHostComponent::*event);
  void Schedule(float delaySeconds, ::Engine::Action action, bool realtime);
  ::Engine::Routine WaitThenCall(::Engine::RoutineHandle routine, RoutineCallback callback);
  ::Engine::Routine InvokeAfterRoutine(double delaySeconds, ::Engine::Action action, bool realtime);
  void ForgetWrapper(const ::Engine::RoutineHandle& routine);
  void ForgetSchedule(const ::Engine::Action& action);

  ::Engine::Ref<LoopHostComponent> behaviour_;
  std::vector<WrappedRoutine> wrappedRoutines_;
  std::vector<ScheduledAction> scheduledActions_;
};

}  // namespace Velmora
