#include "platform/desktop/plugin_worker.h"

#include <future>

#include "engine/core/console.h"
#include "engine/core/exception.h"

namespace Platform {

PluginWorker::PluginWorker(std::string name) : name_(std::move(name)), thread_([this] { Run(); }) {}

PluginWorker::~PluginWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  thread_.join();
}

void PluginWorker::PostAfter(Clock::duration delay, std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    queue_.emplace(std::make_pair(Clock::now() + delay, sequence_++), std::move(work));
  }
  wake_.notify_all();
}

void PluginWorker::Flush() {
  if (std::this_thread::get_id() == thread_.get_id()) {
    throw Engine::Exception("PluginWorker::Flush called from its own thread: " + name_);
  }
  auto done = std::make_shared<std::promise<void>>();
  auto finished = done->get_future();
  Post([done] { done->set_value(); });
  // A worker stopped meanwhile drops the marker; the broken promise ends the wait just as well.
  try {
    finished.get();
  } catch (const std::future_error&) {
  }
}

void PluginWorker::Run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (queue_.empty()) {
      wake_.wait(lock);
      continue;
    }
    const auto due = queue_.begin()->first.first;
    if (Clock::now() < due) {
      wake_.wait_until(lock, due);
      continue;
    }
    auto work = std::move(queue_.begin()->second);
    queue_.erase(queue_.begin());
    lock.unlock();
    Engine::CallGuarded(work);
    // The work's captures (a promise among them) go before the lock is taken again.
    work = nullptr;
    lock.lock();
  }
}

}  // namespace Platform
