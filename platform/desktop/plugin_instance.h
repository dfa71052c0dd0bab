#pragma once

#include <memory>
#include <mutex>

#include "platform/native/native_value.h"

namespace Platform {

// The one object behind a plug-in class's static "getInstance": made on the first call, shared by
// every caller, and dropped by the plug-in's reset. Safe from any thread.
template <typename T>
class PluginInstance {
 public:
  NativeValue GetInstance(const NativeArgs& args) {
    NativeArgReader reader("getInstance", args, 0);
    std::lock_guard lock(mutex_);
    if (!instance_) instance_ = std::make_shared<T>();
    return NativeObjectPtr(instance_);
  }
  // The instance when one was made, else null.
  std::shared_ptr<T> Current() {
    std::lock_guard lock(mutex_);
    return instance_;
  }
  // Hands the instance over for the caller to drop outside the lock (its destructor may join a worker).
  std::shared_ptr<T> Release() {
    std::lock_guard lock(mutex_);
    return std::move(instance_);
  }

 private:
  std::mutex mutex_;
  std::shared_ptr<T> instance_;
};

}  // namespace Platform
