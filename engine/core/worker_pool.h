#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Engine {

// A fixed set of threads that run posted work in the order posted (one item per free thread).
// Work must not touch the scene: it hands results back with PostToMainThread. An exception that
// escapes a work item is logged to the console with kind Exception and the thread goes on.
//
// Shutdown stops taking work, lets the threads finish everything already queued, then joins them:
// queued file reads still deliver their results. Work posted after shutdown is dropped with a
// warning.
class WorkerPool {
 public:
  explicit WorkerPool(std::size_t threadCount);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // The engine's pool: as many threads as the machine has cores, between 2 and 4. It lives for the
  // whole process; the application shuts it down on exit.
  static WorkerPool& Shared();

  // Queues the work; returns false (and logs) when the pool has been shut down.
  bool Post(std::function<void()> work);

  // Blocks until the queue is empty and no work is running.
  void WaitIdle();

  void Shutdown();

  std::size_t ThreadCount() const { return threads_.size(); }

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> queue_;
  std::size_t running_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace Engine
