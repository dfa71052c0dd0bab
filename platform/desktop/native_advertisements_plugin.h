#pragma once

namespace Platform {

// The desktop advertisements module, class "com.velmora.advertisements.NativeAdvertisements":
// static getInstance() gives the one plug-in object, with setEngineProxyListener(listener) and
// determineAdvertisingInfo(), answered by onAdvertisingIdentifierStatusReceived(text identifier,
// text error, bool limited) from a thread of its own. It reads the same kept identifier and switch
// as the advertising-identifier reader.
class NativeAdvertisementsPlugin {
 public:
  static constexpr const char* kClassName = "com.velmora.advertisements.NativeAdvertisements";
  static constexpr const char* kListenerInterface = "com.velmora.advertisements.engineproxy.EngineProxyListener";

  static void Register();
  static void Reset();
  static void Flush();
};

}  // namespace Platform
