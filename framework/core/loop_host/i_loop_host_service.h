#pragma once

#include <functional>

#include "engine/core/delegate.h"
#include "engine/routine/routine.h"
#include "framework/core/loop_host/forwarded_event.h"
#include "framework/core/services/core_service.h"

namespace Velmora {

// The framework's persistent frame host (Core.LoopHost): engine callbacks as events, routines that
// resume every frame, delayed actions, and the drain of the main-thread queue.
class ILoopHostService : public virtual ICoreService {
 public:
  // A facade service: configuration chooses its implementation.
  static constexpr const char* kTypeName = "Velmora.Engine.ILoopHostService";
  static constexpr const char* kTypeKey = "loopHostServiceType";
  static constexpr const char* kDefaultType = "Velmora.Engine.LoopHostService";
  static constexpr bool kFailCoreInitialization = true;

  using RoutineCallback = std::function<void(const ::Engine::RoutineHandle&)>;

  virtual ForwardedEvent<> FrameUpdate() = 0;
  virtual ForwardedEvent<> LateFrameUpdate() = 0;
  virtual ForwardedEvent<bool> ApplicationPause() = 0;
  virtual ForwardedEvent<bool> ApplicationFocus() = 0;
  virtual ForwardedEvent<> ApplicationQuit() = 0;
  virtual ForwardedEvent<> Disable() = 0;

  virtual ::Engine::RoutineHandle StartRoutine(::Engine::Routine routine) = 0;
  virtual ::Engine::RoutineHandle StartRoutine(::Engine::Routine routine, RoutineCallback callback) = 0;
  virtual void StopRoutine(const ::Engine::RoutineHandle& routine) = 0;

  virtual void InvokeAfter(float delaySeconds, ::Engine::Action action) = 0;
  virtual void InvokeAfterRealtime(float delaySeconds, ::Engine::Action action) = 0;
  virtual void CancelInvokeAfter(const ::Engine::Action& action) = 0;
};

}  // namespace Velmora
