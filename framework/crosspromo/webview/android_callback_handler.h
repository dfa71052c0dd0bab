#pragma once

#include <functional>
#include <string>

#include "platform/native/native_value.h"

namespace Velmora::CrossPromo {

// The listener the web-view plug-in answers through: one callback of (adId, eventId, data). The
// bridge delivers its calls on the main thread.
class AndroidCallbackHandler {
 public:
  using AndroidAdEventReceivedDelegate = std::function<void(const std::string& adId, const std::string& eventId,
                                                            const std::string& data)>;

  explicit AndroidCallbackHandler(AndroidAdEventReceivedDelegate callback);

  void OnAdEventReceived(const std::string& adId, const std::string& eventId, const std::string& data) const;
  // The native proxy to hand to the plug-in; it calls OnAdEventReceived while this handler lives.
  const Platform::NativeListenerPtr& Listener() const { return listener_; }

 private:
  AndroidAdEventReceivedDelegate callback_;
  Platform::NativeListenerPtr listener_;
};

}  // namespace Velmora::CrossPromo
