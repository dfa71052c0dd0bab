#pragma once

#include "platform/native/native_listener.h"
#include "framework/privacy/advertising_id_service.h"

namespace Velmora::Privacy {

// Reads the identifier through the device plug-in "com.velmora.gaid.GoogleAdvertisingId".
class AndroidAdvertisingIdService final : public AdvertisingIdService {
 public:
  static constexpr const char* kTypeName = "Velmora.Gaid.AndroidAdvertisingIdService";
  static constexpr const char* kPluginClass = "com.velmora.gaid.GoogleAdvertisingId";
  static constexpr const char* kListenerInterface = "com.velmora.gaid.engineproxy.EngineProxyListener";

 protected:
  void OnDeinitialize() override;
  void FetchAdvertisingIdInfo() override;

 private:
  void AdvertisingIdInfoReceived(const Platform::NativeArgs& args);

  // Kept while answers are wanted: the plug-in holds it weakly, so releasing it drops late answers.
  Platform::NativeListenerPtr listener_;
};

}  // namespace Velmora::Privacy
