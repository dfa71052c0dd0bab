#include "framework/core/threading/thread_utility.h"

#include <atomic>
#include <chrono>
#include <exception>
#include <memory>
#include <thread>

#include "engine/core/console.h"
#include "engine/core/exception.h"
#include "engine/core/main_thread.h"
#include "engine/core/run_state.h"
#include "framework/core/log/log.h"
#include "framework/core/threading/thread_abort_exception.h"

namespace Velmora {

namespace {

struct Node {
  ::Engine::Action action;
  Node* next = nullptr;
};

// Lives for the process; what is still queued at exit is freed with it.
struct AwaitingCallbacks {
  std::atomic<Node*> head{nullptr};
  ~AwaitingCallbacks() { Free(head.exchange(nullptr)); }
  static void Free(Node* node) {
    while (node != nullptr) std::unique_ptr<Node> owned(std::exchange(node, node->next));
  }
};

AwaitingCallbacks& Queue() {
  static AwaitingCallbacks queue;
  return queue;
}

// The main thread itself is the engine's (one tracker for the process); this only says whether the
// framework has recorded it yet, since until then no thread counts as main here.
std::atomic<bool> mainThreadRecorded{false};
std::atomic<bool> wasDispatched{false};

constexpr std::string_view kResultSuccess = "Success";
constexpr std::string_view kResultAborted = "Aborted";
constexpr std::string_view kResultUnexpectedError = "Unexpected error";
constexpr std::string_view kResultAbortedNested = "Aborted with nested exception";
constexpr std::string_view kExceptionWhileExecuting = "Exception while executing thread:\n";
constexpr std::string_view kAbortedWhileExecuting = "Thread aborted while executing ";
constexpr std::string_view kAbortedNestedWhileExecuting = "Thread aborted with nested exception while executing ";
constexpr auto kTaskPollInterval = std::chrono::milliseconds(1);

std::string Tag(const std::string& methodName) { return "[Thread / " + methodName + "] "; }

std::string Describe(const std::exception& error) {
  std::string text = error.what();
  if (auto* ours = dynamic_cast<const ::Engine::Exception*>(&error); ours != nullptr && !ours->StackTrace().empty()) {
    text += "\n" + ours->StackTrace();
  }
  return text;
}

// Runs the target and turns how it ended into the result word, logging failures on the way.
std::string_view RunReporting(const std::string& methodName, const std::function<void()>& target) {
  try {
    target();
    return kResultSuccess;
  } catch (const ThreadAbortException& abort) {
    if (abort.InnerException() != nullptr) {
      Log::Error(std::string(kAbortedNestedWhileExecuting) + methodName);
      return kResultAbortedNested;
    }
    Log::Error(std::string(kAbortedWhileExecuting) + methodName);
    return kResultAborted;
  } catch (const std::exception& error) {
    Log::Error(std::string(kExceptionWhileExecuting) + Describe(error));
  } catch (...) {
    Log::Error(std::string(kExceptionWhileExecuting) + "unknown exception");
  }
  return kResultUnexpectedError;
}

WorkerThread Start(std::string methodName, bool hasTarget, std::function<void()> target, ::Engine::Action completion) {
  std::thread thread([methodName, hasTarget, target = std::move(target), completion = std::move(completion)] {
    if (!hasTarget) {
      Log::Error(ThreadUtility::kNullTargetError);
      return;
    }
    Log::Info(Tag(methodName) + "Started");
    std::string_view result = RunReporting(methodName, target);
    Log::Info(Tag(methodName) + "Result: " + std::string(result));
    // Nothing above this thread would catch: an escaping exception would end the process.
    if (completion) ::Engine::CallGuarded(completion);
  });
  return WorkerThread(std::move(methodName), std::move(thread));
}

// The main thread is recorded again by each run's load hook, and each run's loop host drains anew.
void ForgottenWithTheRun() {
  [[maybe_unused]] static const bool added = (::Engine::RunState::Add("Velmora.ThreadUtility", &ThreadUtility::Reset), true);
}

}  // namespace

void ThreadUtility::SetMainThreadId() {
  ForgottenWithTheRun();
  ::Engine::SetMainThread();
  mainThreadRecorded.store(true);
}

bool ThreadUtility::IsMainThread() { return mainThreadRecorded.load() && ::Engine::IsMainThread(); }

void ThreadUtility::ExecuteOnMainThread(::Engine::Action action) {
  if (!action) return;
  if (IsMainThread()) {
    if (!wasDispatched.load()) Log::Warning(kNeverDispatchedWarning);
    action();
    return;
  }
  auto node = std::make_unique<Node>();
  node->action = std::move(action);
  Node* expected = Queue().head.load(std::memory_order_relaxed);
  do {
    node->next = expected;
  } while (!Queue().head.compare_exchange_weak(expected, node.get(), std::memory_order_release,
                                               std::memory_order_relaxed));
  node.release();
}

void ThreadUtility::InvokeAwaitingCallbacks() {
  ForgottenWithTheRun();
  wasDispatched.store(true);
  Node* taken = Queue().head.exchange(nullptr, std::memory_order_acquire);
  if (taken == nullptr) return;
  // The list is linked newest first; reverse it to run actions in the order they were posted.
  std::unique_ptr<Node> ordered;
  while (taken != nullptr) {
    std::unique_ptr<Node> node(std::exchange(taken, taken->next));
    node->next = ordered.release();
    ordered = std::move(node);
  }
  while (ordered) {
    std::unique_ptr<Node> next(ordered->next);
    ordered->next = nullptr;
    ::Engine::CallGuarded(ordered->action);
    ordered = std::move(next);
  }
}

WorkerThread ThreadUtility::RunMethodInThread(std::string methodName, ::Engine::Action target,
                                              ::Engine::Action completion) {
  bool hasTarget = static_cast<bool>(target);
  return Start(std::move(methodName), hasTarget, [target = std::move(target)] { target(); }, std::move(completion));
}

WorkerThread ThreadUtility::RunMethodInThreadAsync(std::string methodName, std::function<::Engine::Task<>()> target,
                                                   ::Engine::Action completion) {
  bool hasTarget = static_cast<bool>(target);
  auto run = [target = std::move(target)] {
    ::Engine::Task<> task = target();
    // A task's continuations run on the main thread, so this thread cannot wait through one.
    while (!task.IsDone()) std::this_thread::sleep_for(kTaskPollInterval);
    task.Result();
  };
  return Start(std::move(methodName), hasTarget, std::move(run), std::move(completion));
}

bool ThreadUtility::WasDispatched() { return wasDispatched.load(); }

void ThreadUtility::Reset() {
  mainThreadRecorded.store(false);
  wasDispatched.store(false);
}

}  // namespace Velmora
