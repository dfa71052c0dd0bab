/*
 * Holds work posted from any thread until the main thread drains it, and remembers which thread is
 * the main one. Posting and draining meet only in one mutex-guarded queue.
 */
#include "engine/core/main_thread.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/checks.h"
#include "engine/core/console.h"

namespace Engine {

namespace {
struct MainThreadQueue {
  std::mutex mutex;
  std::vector<std::function<void()>> pending;
};

MainThreadQueue& Queue() {
  // Never deleted, so a post made during static destruction still finds a valid queue.
  static auto* queue = new MainThreadQueue();
  return *queue;
}

// Until SetMainThread is called, the thread that initialised this variable counts as main.
std::atomic<std::thread::id> mainThreadId{std::this_thread::get_id()};
}  // namespace

void PostToMainThread(std::function<void()> work) {
  if (!work) return;
  auto& queue = Queue();
  std::lock_guard lock(queue.mutex);
  queue.pending.push_back(std::move(work));
}

void DrainMainThreadQueue() {
  ENGINE_ASSERT_MAIN_THREAD("The main-thread queue was drained");
  auto& queue = Queue();
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(queue.mutex);
    // Swapping the batch out lets work run without the lock, so an item may post again without
    // deadlocking.
    batch.swap(queue.pending);
  }
  for (auto& work : batch) CallGuarded(work);
}

void SetMainThread() { mainThreadId.store(std::this_thread::get_id()); }

bool IsMainThread() { return mainThreadId.load() == std::this_thread::get_id(); }

std::size_t PendingMainThreadPosts() {
  auto& queue = Queue();
  std::lock_guard lock(queue.mutex);
  return queue.pending.size();
}

}  // namespace Engine
