#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/native/native_value.h"

namespace Platform {

// The engine-side object a plug-in answers through: it names the interface it implements and maps
// callback names to handlers. The caller owns it and keeps it for as long as it wants answers;
// plug-ins hold it only through a NativeListenerHandle, so an answer for a listener that was let go
// (a service deinitialised) is dropped instead of reaching a dead service.
class NativeListener {
 public:
  using Callback = std::function<void(const NativeArgs&)>;

  static NativeListenerPtr Create(std::string interfaceName);

  // Adds or replaces the handler of one callback. Set them up before handing the listener over.
  NativeListener& On(std::string callback, Callback handler);

  const std::string& InterfaceName() const { return interfaceName_; }
  // Whether this listener implements the interface of that full name.
  bool Implements(std::string_view interfaceName) const { return interfaceName_ == interfaceName; }

  // Runs the handler on the calling thread; an unknown callback is logged as a warning.
  void Invoke(std::string_view callback, const NativeArgs& args) const;

  explicit NativeListener(std::string interfaceName) : interfaceName_(std::move(interfaceName)) {}
  NativeListener(const NativeListener&) = delete;
  NativeListener& operator=(const NativeListener&) = delete;

 private:
  std::string interfaceName_;
  std::map<std::string, Callback, std::less<>> callbacks_;
};

// What a plug-in keeps of a listener. Answers posted through it reach the main thread through the
// engine's main-thread queue; whether the listener still exists is checked there, on the thread that
// releases listeners, so a released one is never called.
class NativeListenerHandle {
 public:
  NativeListenerHandle() = default;
  explicit NativeListenerHandle(const NativeListenerPtr& listener) : listener_(listener) {}

  // Takes the listener argument of a registration call: a NativeCallError when the value is not a
  // listener or not of the interface the plug-in expects.
  static NativeListenerHandle Require(const NativeValue& value, std::string_view interfaceName,
                                      std::string_view method);

  // Safe from any thread; the handler runs at the next drain of the main-thread queue.
  void Post(std::string callback, NativeArgs args = {}) const;
  bool Expired() const { return listener_.expired(); }

 private:
  std::weak_ptr<NativeListener> listener_;
};

}  // namespace Platform
