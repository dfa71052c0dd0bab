#include "engine/core/worker_pool.h"

#include <algorithm>

#include "engine/core/console.h"

namespace Engine {

namespace {
constexpr std::size_t kMinSharedThreads = 2;
constexpr std::size_t kMaxSharedThreads = 4;
constexpr const char* kPostAfterShutdown = "WorkerPool: work posted after shutdown was dropped";
}  // namespace

WorkerPool::WorkerPool(std::size_t threadCount) {
  threadCount = std::max<std::size_t>(1, threadCount);
  threads_.reserve(threadCount);
  for (std::size_t i = 0; i < threadCount; ++i) threads_.emplace_back([this] { Run(); });
}

WorkerPool::~WorkerPool() { Shutdown(); }

WorkerPool& WorkerPool::Shared() {
  // Leaked on purpose: work still running at exit must not find its pool destroyed under it.
  static auto* pool = new WorkerPool(
      std::clamp<std::size_t>(std::thread::hardware_concurrency(), kMinSharedThreads, kMaxSharedThreads));
  return *pool;
}

bool WorkerPool::Post(std::function<void()> work) {
  if (!work) return false;
  {
    std::lock_guard lock(mutex_);
    if (!stopping_) {
      queue_.push_back(std::move(work));
      wake_.notify_one();
      return true;
    }
  }
  Console::Warning(kPostAfterShutdown);
  return false;
}

void WorkerPool::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && running_ == 0; });
}

void WorkerPool::Shutdown() {
  {
    std::lock_guard lock(mutex_);
    if (stopping_ && threads_.empty()) return;
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& thread : threads_) {
    // Work that shuts the pool down from inside itself must not join its own thread.
    if (thread.get_id() == std::this_thread::get_id()) {
      thread.detach();
    } else if (thread.joinable()) {
      thread.join();
    }
  }
  threads_.clear();
}

void WorkerPool::Run() {
  for (;;) {
    std::function<void()> work;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping, and everything queued has been taken
      work = std::move(queue_.front());
      queue_.pop_front();
      ++running_;
    }
    CallGuarded(work);
    work = nullptr;  // captured state is released before the pool reports idle
    {
      std::lock_guard lock(mutex_);
      --running_;
      if (queue_.empty() && running_ == 0) idle_.notify_all();
    }
  }
}

}  // namespace Engine
