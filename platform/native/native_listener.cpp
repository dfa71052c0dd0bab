/*
 * Carries a plug-in's answers back to engine-side handlers. Require checks a listener once, at
 * registration, and keeps only a weak handle; Post then queues each answer, and Invoke finds the
 * handler by name when the queue runs.
 */
#include "platform/native/native_listener.h"

#include "engine/core/console.h"
#include "engine/core/main_thread.h"

namespace Platform {

NativeListenerPtr NativeListener::Create(std::string interfaceName) {
  return std::make_shared<NativeListener>(std::move(interfaceName));
}

NativeListener& NativeListener::On(std::string callback, Callback handler) {
  callbacks_[std::move(callback)] = std::move(handler);
  // Returning the listener allows several handlers to be chained in one expression.
  return *this;
}

void NativeListener::Invoke(std::string_view callback, const NativeArgs& args) const {
  const auto found = callbacks_.find(callback);
  // A name registered with an empty function counts as missing too, so it is logged and not
  // called.
  if (found == callbacks_.end() || !found->second) {
    Engine::Console::Warning("Native listener " + interfaceName_ + " has no callback " + std::string(callback));
    return;
  }
  found->second(args);
}

NativeListenerHandle NativeListenerHandle::Require(const NativeValue& value, std::string_view interfaceName,
                                                   std::string_view method) {
  const auto& listener = NativeCast<NativeListenerPtr>(value, method);
  if (!listener) throw NativeCallError(std::string(method) + ": listener is null");
  if (!listener->Implements(interfaceName)) {
    throw NativeCallError(std::string(method) + ": " + listener->InterfaceName() + " does not implement " +
                          std::string(interfaceName));
  }
  return NativeListenerHandle(listener);
}

void NativeListenerHandle::Post(std::string callback, NativeArgs args) const {
  Engine::PostToMainThread([listener = listener_, callback = std::move(callback), args = std::move(args)] {
    // The lock holds a strong reference during Invoke, so the listener survives even if its
    // handler drops the owner's last reference.
    if (const auto alive = listener.lock()) alive->Invoke(callback, args);
  });
}

}  // namespace Platform
