#pragma once

#include <filesystem>

#include "platform/desktop/identifier_file.h"

namespace Platform {

// The desktop advertising-identifier reader, class "com.velmora.gaid.GoogleAdvertisingId": static
// fetchAdvertisingIdInfo(listener) answers AdvertisingIdInfoReceived(bool limited, text identifier,
// text error) once per call, from a thread of its own. The identifier is a UUID kept in the file
// "advertising-id" of the persistent-data folder; the limit-ad-tracking switch is the setting
// "advertisingId.limitAdTracking" (off by default).
class AdvertisingIdPlugin {
 public:
  static constexpr const char* kClassName = "com.velmora.gaid.GoogleAdvertisingId";
  static constexpr const char* kListenerInterface = "com.velmora.gaid.engineproxy.EngineProxyListener";
  static constexpr const char* kFileName = "advertising-id";
  static constexpr const char* kLimitTrackingSetting = "advertisingId.limitAdTracking";

  static void Register();
  static void Reset();
  // Waits until every answer asked for so far has been posted to the main thread.
  static void Flush();

  // Shared with the advertisements module, which reads the same identifier.
  static IdentifierFile Store(const std::filesystem::path& dataFolder);
  static bool LimitAdTracking();
};

}  // namespace Platform
