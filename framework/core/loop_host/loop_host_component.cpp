#include "framework/core/loop_host/loop_host_component.h"

#include "framework/core/threading/thread_utility.h"

namespace Velmora {

void LoopHostComponent::Update() {
  try {
    UpdateEvent.Raise();
  } catch (...) {
    // The failure still reaches the engine, which logs it; the queue must not wait on a handler that
    // keeps throwing, or work posted by other threads would never run.
    ThreadUtility::InvokeAwaitingCallbacks();
    throw;
  }
  ThreadUtility::InvokeAwaitingCallbacks();
}

void LoopHostComponent::LateUpdate() { LateUpdateEvent.Raise(); }

void LoopHostComponent::OnDisable() { DisableEvent.Raise(); }

void LoopHostComponent::OnApplicationPause(bool paused) { ApplicationPauseEvent.Raise(paused); }

void LoopHostComponent::OnApplicationFocus(bool focused) { ApplicationFocusEvent.Raise(focused); }

void LoopHostComponent::OnApplicationQuit() { ApplicationQuitEvent.Raise(); }

}  // namespace Velmora
