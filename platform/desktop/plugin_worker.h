#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace Platform {

// The thread a desktop plug-in answers from, as a device plug-in answers from a thread of its own.
// Work runs in due order (posting order among equals); an exception that escapes is logged and the
// thread goes on. Destruction stops the thread and drops what has not run, delayed work included.
class PluginWorker {
 public:
  using Clock = std::chrono::steady_clock;

  explicit PluginWorker(std::string name);
  ~PluginWorker();
  PluginWorker(const PluginWorker&) = delete;
  PluginWorker& operator=(const PluginWorker&) = delete;

  void Post(std::function<void()> work) { PostAfter(Clock::duration::zero(), std::move(work)); }
  void PostAfter(Clock::duration delay, std::function<void()> work);

  // Blocks until everything due by now has run (delayed work that is not due is not waited for).
  // Must not be called from the worker itself.
  void Flush();

 private:
  void Run();

  std::string name_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::multimap<std::pair<Clock::time_point, std::uint64_t>, std::function<void()>> queue_;
  std::uint64_t sequence_ = 0;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace Platform
