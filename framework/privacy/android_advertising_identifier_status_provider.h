#pragma once

#include "framework/privacy/advertising_identifier_status_provider.h"
#include "platform/native/native_listener.h"
#include "platform/native/native_object.h"

namespace Velmora::Privacy {

// Reads the identifier through the device plug-in "com.velmora.advertisements.NativeAdvertisements".
class AndroidAdvertisingIdentifierStatusProvider final : public AdvertisingIdentifierStatusProvider {
 public:
  static constexpr const char* kTypeName = "Velmora.Advertisements.AndroidAdvertisingIdentifierStatusProvider";
  static constexpr const char* kPluginClass = "com.velmora.advertisements.NativeAdvertisements";
  static constexpr const char* kListenerInterface = "com.velmora.advertisements.engineproxy.EngineProxyListener";

 protected:
  void RequestAdvertisingIdentifierStatus() override;

 private:
  void AdvertisingIdentifierStatusReceived(const Platform::NativeArgs& args);

  // Held while the provider lives: the plug-in keeps it weakly, so a released provider gets no answer.
  Platform::NativeListenerPtr listener_;
};

}  // namespace Velmora::Privacy
