/*
 * Sends the identifier request to the Java plug-in and turns the listener's three arguments into
 * an AdvertisingIdInfo for the base class, which owns the waiting, the cache and the time-out.
 */
#include "framework/privacy/android_advertising_id_service.h"

#include "framework/core/log/log.h"
#include "platform/desktop/identifier_file.h"
#include "platform/native/native_class.h"

namespace Velmora::Privacy {

namespace {
constexpr const char* kFetch = "{0}::FetchAdvertisingIdInfo";
constexpr const char* kListenerReceived =
    "{0}::AdvertisingIdInfoReceived isLimitAdTrackingEnabled: {1} id: {2} errorMessage: {3}";
constexpr const char* kListenerName = "AdvertisingIdListener";
constexpr const char* kFetchFailed = "{0}::FetchAdvertisingIdInfo failed: {1}";
}  // namespace

void AndroidAdvertisingIdService::OnDeinitialize() {
  // Released before the base class shuts down, so the plug-in has no listener left to answer by
  // then.
  listener_.reset();
  AdvertisingIdService::OnDeinitialize();
}

void AndroidAdvertisingIdService::FetchAdvertisingIdInfo() {
  Log::InfoFormat(kFetch, TypeName());
  // One listener serves all requests until deinitialisation. Replacing it for each request would
  // lose the late answer to one that timed out, which the base class still counts and caches.
  if (!listener_) {
    listener_ = Platform::NativeListener::Create(kListenerInterface);
    listener_->On("AdvertisingIdInfoReceived", [this](const Platform::NativeArgs& args) { AdvertisingIdInfoReceived(args); });
  }
  try {
    Platform::NativeClass::Get(kPluginClass).CallStatic("fetchAdvertisingIdInfo", {listener_});
  } catch (const Platform::NativeCallError& error) {
    // Without the plug-in the request is left to the time-out, like a plug-in that never answers.
    Log::ErrorFormat(kFetchFailed, TypeName(), error.what());
  }
}

void AndroidAdvertisingIdService::AdvertisingIdInfoReceived(const Platform::NativeArgs& args) {
  // The arguments come as limit flag, identifier, error text.
  Platform::NativeArgReader reader("AdvertisingIdInfoReceived", args, 3);
  const bool limited = reader.Get<bool>(0);
  const std::string id = reader.TextOrEmpty(1);
  const std::string error = reader.TextOrEmpty(2);
  Log::InfoFormat(kListenerReceived, kListenerName, limited, Platform::MaskIdentifier(id), error);
  // A set limit flag gives Denied and a clear one Granted. The error text is passed along and does
  // not affect the status.
  OnAdvertisingIdInfoReceived(
      AdvertisingIdInfo{true, id, limited ? ConsentStatus::Denied : ConsentStatus::Granted, error});
}

}  // namespace Velmora::Privacy
