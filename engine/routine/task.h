#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/exception.h"
#include "engine/core/main_thread.h"

namespace Engine {

template <typename T>
class TaskSource;

// The result of asynchronous work. Completed once, from any thread, through its TaskSource;
// continuations attached with Then run on the main thread (posted through PostToMainThread, also when
// the task is already complete, so a continuation never runs inside the call that attaches it).
// Routines can co_await a task; the await yields the result or rethrows the failure.
template <typename T = void>
class Task {
  using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

 public:
  Task() : state_(std::make_shared<State>()) {}

  static Task FromResult(Value value = {}) {
    TaskSource<T> source;
    if constexpr (std::is_void_v<T>) {
      source.SetResult();
    } else {
      source.SetResult(std::move(value));
    }
    return source.GetTask();
  }

  bool IsDone() const {
    std::lock_guard lock(state_->mutex);
    return state_->done;
  }
  bool IsFaulted() const {
    std::lock_guard lock(state_->mutex);
    return state_->done && state_->error != nullptr;
  }

  // The value; rethrows the failure; an error when the task has not completed.
  decltype(auto) Result() const {
    std::lock_guard lock(state_->mutex);
    if (!state_->done) throw Exception("Task result read before the task completed");
    if (state_->error) std::rethrow_exception(state_->error);
    if constexpr (!std::is_void_v<T>) return static_cast<const T&>(*state_->value);
  }

  // Runs the continuation on the main thread once the task has completed.
  void Then(std::function<void(const Task&)> continuation) const {
    if (!continuation) return;
    bool done;
    {
      std::lock_guard lock(state_->mutex);
      done = state_->done;
      if (!done) state_->continuations.push_back(std::move(continuation));
    }
    if (done) PostToMainThread([task = *this, continuation = std::move(continuation)] { continuation(task); });
  }

 private:
  friend class TaskSource<T>;
  struct State {
    std::mutex mutex;
    bool done = false;
    std::optional<Value> value;
    std::exception_ptr error;
    std::vector<std::function<void(const Task&)>> continuations;
  };

  explicit Task(std::shared_ptr<State> state) : state_(std::move(state)) {}

  // False when the task had completed already: a task completes once and later results are dropped.
  bool Finish(std::optional<Value> value, std::exception_ptr error) {
    std::vector<std::function<void(const Task&)>> continuations;
    {
      std::lock_guard lock(state_->mutex);
      if (state_->done) return false;
      state_->done = true;
      state_->value = std::move(value);
      state_->error = std::move(error);
      continuations.swap(state_->continuations);
    }
    for (auto& continuation : continuations) {
      PostToMainThread([task = *this, continuation = std::move(continuation)] { continuation(task); });
    }
    return true;
  }

  std::shared_ptr<State> state_;
};

// The producing side of a Task; may be used from any thread.
template <typename T = void>
class TaskSource {
 public:
  Task<T> GetTask() const { return task_; }

  template <typename... V>
  bool SetResult(V&&... value) {
    if constexpr (std::is_void_v<T>) {
      static_assert(sizeof...(V) == 0);
      return task_.Finish(std::monostate{}, nullptr);
    } else {
      return task_.Finish(T(std::forward<V>(value)...), nullptr);
    }
  }
  bool SetException(std::exception_ptr error) { return task_.Finish(std::nullopt, std::move(error)); }

 private:
  Task<T> task_;
};

}  // namespace Engine
