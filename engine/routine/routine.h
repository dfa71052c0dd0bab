#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/routine/async_operation.h"
#include "engine/routine/task.h"

namespace Engine {

class RoutineScheduler;

namespace detail {
enum class WaitKind { NextFrame, ScaledSeconds, RealSeconds, EndOfFrame, Condition };

// What a suspended routine waits for; stamped with the frame and clock by the scheduler.
struct Wait {
  WaitKind kind = WaitKind::NextFrame;
  double seconds = 0.0;
  std::function<bool()> condition;
};

struct RoutineState;
}  // namespace detail

// Awaitables for routines.
struct NextFrame {};
struct EndOfFrame {};
// Scaled game time (stops with a time scale of 0).
struct WaitSeconds {
  double seconds;
};
// Unscaled time.
struct WaitRealSeconds {
  double seconds;
};
struct WaitUntil {
  std::function<bool()> condition;
};
struct WaitWhile {
  std::function<bool()> condition;
};

class RoutineHandle;

// A coroutine run by the frame loop on behalf of a Behaviour: write a function returning Routine and
// co_await the awaitables above, a Task<T>, an AsyncOperation or another routine's handle. Nothing
// runs until a behaviour starts it.
class Routine {
 public:
  struct promise_type {
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }

    auto await_transform(NextFrame) { return Suspend({detail::WaitKind::NextFrame, 0.0, {}}); }
    auto await_transform(EndOfFrame) { return Suspend({detail::WaitKind::EndOfFrame, 0.0, {}}); }
    auto await_transform(WaitSeconds wait) { return Suspend({detail::WaitKind::ScaledSeconds, wait.seconds, {}}); }
    auto await_transform(WaitRealSeconds wait) { return Suspend({detail::WaitKind::RealSeconds, wait.seconds, {}}); }
    auto await_transform(WaitUntil wait) {
      return SuspendUnless(std::move(wait.condition));
    }
    auto await_transform(WaitWhile wait) {
      return SuspendUnless([condition = std::move(wait.condition)] { return !condition(); });
    }
    auto await_transform(const std::shared_ptr<AsyncOperation>& operation) {
      return SuspendUnless([operation] { return operation == nullptr || operation->IsDone(); });
    }
    auto await_transform(const RoutineHandle& routine);
    template <typename T>
    auto await_transform(const Task<T>& task);

    detail::Wait wait;
    std::exception_ptr exception;

   private:
    struct Awaiter {
      promise_type* promise;
      detail::Wait wait;
      bool ready = false;
      bool await_ready() const noexcept { return ready; }
      void await_suspend(std::coroutine_handle<>) { promise->wait = std::move(wait); }
      void await_resume() const noexcept {}
    };
    Awaiter Suspend(detail::Wait wait) { return Awaiter{this, std::move(wait)}; }
    // A condition already true does not suspend: the routine goes on in the same step.
    Awaiter SuspendUnless(std::function<bool()> condition) {
      bool ready = condition();
      return Awaiter{this, {detail::WaitKind::Condition, 0.0, std::move(condition)}, ready};
    }
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  explicit operator bool() const { return static_cast<bool>(handle_); }

 private:
  friend class RoutineScheduler;
  explicit Routine(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
  void Reset() {
    if (handle_) std::exchange(handle_, {}).destroy();
  }

  std::coroutine_handle<promise_type> handle_;
};

// Names a started routine; empty when starting failed. Reads as not running once it finished or was
// stopped.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  bool IsRunning() const;
  explicit operator bool() const { return !state_.expired(); }
  friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) {
    return !a.state_.owner_before(b.state_) && !b.state_.owner_before(a.state_);
  }

 private:
  friend class RoutineScheduler;
  explicit RoutineHandle(std::weak_ptr<detail::RoutineState> state) : state_(std::move(state)) {}
  std::weak_ptr<detail::RoutineState> state_;
};

inline auto Routine::promise_type::await_transform(const RoutineHandle& routine) {
  return SuspendUnless([routine] { return !routine.IsRunning(); });
}

template <typename T>
auto Routine::promise_type::await_transform(const Task<T>& task) {
  struct TaskAwaiter {
    promise_type* promise;
    Task<T> task;
    bool await_ready() const { return task.IsDone(); }
    void await_suspend(std::coroutine_handle<>) {
      promise->wait = {detail::WaitKind::Condition, 0.0, [task = task] { return task.IsDone(); }};
    }
    decltype(auto) await_resume() const { return task.Result(); }
  };
  return TaskAwaiter{this, task};
}

}  // namespace Engine
