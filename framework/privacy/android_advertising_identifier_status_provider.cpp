/*
 * Asks the advertisements plug-in for the identifier and hands the base class one status object,
 * built from the listener's answer or from a failed native call. Either way the waiters are
 * released through the same method.
 */
#include "framework/privacy/android_advertising_identifier_status_provider.h"

#include "framework/core/log/log.h"
#include "platform/native/native_class.h"

namespace Velmora::Privacy {

namespace {
constexpr const char* kAnswer = "onAdvertisingIdentifierStatusReceived";
constexpr const char* kRequestFailed = "AndroidAdvertisingIdentifierStatusProvider request failed: {0}";
constexpr const char* kNoPlugin = "native advertisements module unavailable";
}  // namespace

void AndroidAdvertisingIdentifierStatusProvider::RequestAdvertisingIdentifierStatus() {
  // Each request gets a new listener, and storing it here lets go of the one before.
  listener_ = Platform::NativeListener::Create(kListenerInterface);
  listener_->On(kAnswer, [this](const Platform::NativeArgs& args) { AdvertisingIdentifierStatusReceived(args); });
  try {
    Platform::NativeObjectPtr plugin = Platform::NativeClass::Get(kPluginClass).CallStaticObject("getInstance");
    // The listener is registered before the plug-in starts work, so the answer has somewhere to
    // go.
    plugin->Call("setEngineProxyListener", {listener_});
    plugin->Call("determineAdvertisingInfo");
  } catch (const Platform::NativeCallError& error) {
    // Without the plug-in nobody would ever answer: the waiters get the failure as the error text.
    Log::ErrorFormat(kRequestFailed, error.what());
    // This runs inside the caller's own call to GetAdvertisingIdentifierStatusAsync, which
    // therefore returns a task that is already complete.
    OnAdvertisingIdentifierStatusReceived(std::make_shared<AdvertisingIdentifierStatus>("", kNoPlugin, true));
  }
}

void AndroidAdvertisingIdentifierStatusProvider::AdvertisingIdentifierStatusReceived(const Platform::NativeArgs& args) {
  // Here the identifier comes first and the error text second, unlike the other plug-in's
  // listener, which starts with the limit flag.
  Platform::NativeArgReader reader(kAnswer, args, 3);
  // The limit-tracking flag is not part of this module's status.
  OnAdvertisingIdentifierStatusReceived(
      std::make_shared<AdvertisingIdentifierStatus>(reader.TextOrEmpty(0), reader.TextOrEmpty(1), true));
}

}  // namespace Velmora::Privacy
