#pragma once

#include <memory>
#include <mutex>

namespace Platform {

// The one process-wide object of a desktop stand-in: made on first use, given up by `Reset`.
template <typename T>
class ProcessInstance {
 public:
  T& Get() {
    std::lock_guard lock(mutex_);
    if (!instance_) instance_ = std::make_unique<T>();
    return *instance_;
  }
  // The object if there is one, without making it.
  T* Find() {
    std::lock_guard lock(mutex_);
    return instance_.get();
  }
  // The object is destroyed outside the lock, so that its destructor may look for it.
  void Reset() {
    std::unique_ptr<T> gone;
    std::lock_guard lock(mutex_);
    gone = std::move(instance_);
  }

 private:
  std::mutex mutex_;
  std::unique_ptr<T> instance_;
};

}  // namespace Platform
