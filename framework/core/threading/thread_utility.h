#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/delegate.h"
#include "engine/routine/task.h"
#include "framework/core/threading/worker_thread.h"

namespace Velmora {

// Moves work from other threads to the main thread and starts worker threads for single methods.
//
// The queue is a list of posted actions reached through one atomic pointer: a post links its node in
// with a compare-and-swap, a drain takes the whole list with one exchange. Nothing is locked, and a
// post that races a drain lands either in the list being drained or in the next one, never nowhere.
class ThreadUtility {
 public:
  static constexpr std::string_view kNeverDispatchedWarning =
      "ThreadUtility was never dispatched: actions posted from other threads will wait forever. Call "
      "ThreadUtility.InvokeAwaitingCallbacks every frame, or initialize the LoopHostService, which does.";
  static constexpr std::string_view kNullTargetError = "Target method passed to the thread is null";

  // Records the calling thread as the main thread, the engine's too (there is one main thread).
  // Until the first call, and after Reset, no thread counts as main here.
  static void SetMainThreadId();
  static bool IsMainThread();

  // Runs the action at once on the main thread; from any other thread queues it for the next drain.
  // An empty action is ignored.
  static void ExecuteOnMainThread(::Engine::Action action);

  // The drain: runs every action queued before the call, in the order they were queued. One that
  // throws is logged and the rest still run. Actions queued meanwhile wait for the next drain.
  static void InvokeAwaitingCallbacks();

  // Starts a thread for `target` that logs its start and result and then calls `completion` on that
  // same thread. `methodName` names the thread and its log lines.
  static WorkerThread RunMethodInThread(std::string methodName, ::Engine::Action target,
                                        ::Engine::Action completion = {});
  // The same for a target that returns a task: the thread waits for the task before reporting.
  static WorkerThread RunMethodInThreadAsync(std::string methodName, std::function<::Engine::Task<>()> target,
                                             ::Engine::Action completion = {});

  // Whether a drain has run since the start (or the last Reset).
  static bool WasDispatched();
  // Forgets the main thread and the first drain, as at process start; queued actions stay queued.
  static void Reset();
};

}  // namespace Velmora
