#pragma once

#include <string>
#include <thread>

namespace Velmora {

// The thread ThreadUtility started for one method. Dropping the handle lets the thread run on by
// itself, as a background thread does; Join waits for it, completion callback included.
class WorkerThread {
 public:
  WorkerThread() = default;
  WorkerThread(std::string name, std::thread thread) : name_(std::move(name)), thread_(std::move(thread)) {}
  WorkerThread(WorkerThread&&) noexcept = default;
  WorkerThread& operator=(WorkerThread&& other) noexcept {
    if (this != &other) {
      Release();
      name_ = std::move(other.name_);
      thread_ = std::move(other.thread_);
    }
    return *this;
  }
  ~WorkerThread() { Release(); }

  const std::string& Name() const { return name_; }
  bool Joinable() const { return thread_.joinable(); }
  void Join() {
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
  }

 private:
  void Release() {
    if (thread_.joinable()) thread_.detach();
  }

  std::string name_;
  std::thread thread_;
};

}  // namespace Velmora
