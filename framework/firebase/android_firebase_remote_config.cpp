/*
 * Loads remote configuration through the Java plug-in, whose answers arrive later as listener
 * callbacks. Initialize only sends the request; both flags turn true in OnInitializeSucceeded.
 * FetchRemoteConfig likewise does not wait for the result: success copies the plug-in's entries
 * into remoteConfig_ and then raises the loaded event. Deinitialize drops the plug-in object and
 * the listener but leaves the table.
 */
#include "framework/firebase/android_firebase_remote_config.h"

#include "framework/core/log/log.h"
#include "platform/native/native_class.h"

namespace Velmora::Firebase {

namespace {
constexpr const char* kStepFormat = "{0} {1}.";
constexpr const char* kFetchBeforeInitialize =
    "AndroidFirebaseRemoteConfig: FetchRemoteConfig called before Initialize; the fetch fails.";
constexpr const char* kBadEntry = "AndroidFirebaseRemoteConfig: skipped a remote config entry that has no text key and value: ";
}  // namespace

void AndroidFirebaseRemoteConfig::LogStep(std::string_view step) const { Log::Info(Utility::Format(kStepFormat, kTypeName, step)); }

void AndroidFirebaseRemoteConfig::Initialize() {
  if (isInitialized_) return;
  remoteConfigJava_ = Platform::NativeClass::Get(kPluginClass).CallStaticObject("getInstance");
  // A second call before the answer registers again; the earlier listener is let go, so only the
  // newest registration is answered.
  listener_ = Platform::NativeListener::Create(kListenerInterface);
  listener_->On("InitializeSucceeded", [this](const Platform::NativeArgs&) { OnInitializeSucceeded(); });
  listener_->On("FetchSucceeded", [this](const Platform::NativeArgs&) { OnFetchSucceeded(); });
  listener_->On("FetchFailed", [this](const Platform::NativeArgs&) { OnFetchFailed(); });
  // Set before initialize is called, so that its answer finds a listener.
  remoteConfigJava_->Call("setEngineProxyListener", {listener_});
  remoteConfigJava_->Call("initialize", {kMinimumFetchInterval});
}

void AndroidFirebaseRemoteConfig::Deinitialize() {
  isRemoteConfigInitialized_ = false;
  isInitialized_ = false;
  listener_.reset();
  remoteConfigJava_.reset();
}

void AndroidFirebaseRemoteConfig::FetchRemoteConfig() {
  LogStep("FetchRemoteConfig");
  // Tests the object and not isInitialized_, so a fetch may be sent while the initialize answer is
  // still awaited.
  if (!remoteConfigJava_) {
    // Failing loudly keeps a waiting start-up from hanging on a fetch that was never asked for.
    Log::Error(kFetchBeforeInitialize);
    loadingFailed_.Raise();
    return;
  }
  remoteConfigJava_->Call("fetch");
}

void AndroidFirebaseRemoteConfig::OnInitializeSucceeded() {
  // Both flags are set before the event is raised, so a handler that asks for them sees true.
  isRemoteConfigInitialized_ = true;
  isInitialized_ = true;
  LogStep("OnFirebaseRemoteConfigInitializedSuccessful");
  initializedSuccessful_.Raise();
}

void AndroidFirebaseRemoteConfig::OnFetchSucceeded() {
  LogStep("OnFetchSucceeded");
  ReadEntries();
  LogStep("OnFirebaseRemoteConfigFetchedSuccessful");
  loadingSucceeded_.Raise(remoteConfig_);
}

void AndroidFirebaseRemoteConfig::ReadEntries() {
  LogStep("GetRemoteConfigData");
  if (!remoteConfigJava_) return;
  Platform::NativeObjectPtr entries = Platform::NativeCast<Platform::NativeObjectPtr>(remoteConfigJava_->Call("getConfigEntries"), "getConfigEntries");
  // Cleared only once the new entries are in hand, so that keys the plug-in no longer lists do not
  // linger from an earlier fetch.
  remoteConfig_.clear();
  const std::int32_t size = Platform::NativeCast<std::int32_t>(entries->Call("size"), "size");
  for (std::int32_t index = 0; index < size; ++index) {
    try {
      Platform::NativeObjectPtr entry = Platform::NativeCast<Platform::NativeObjectPtr>(entries->Call("get", {index}), "get");
      // Since C++17 the right side of an assignment is evaluated first, so a bad value throws
      // before its key is inserted. Of three entries with a bad second one, the first and third
      // are kept.
      remoteConfig_[Platform::NativeCast<std::string>(entry->Get("key"), "key")] =
          Platform::NativeCast<std::string>(entry->Get("value"), "value");
    } catch (const Platform::NativeCallError& error) {
      Log::Warning(std::string(kBadEntry) + error.what());
    }
  }
}

void AndroidFirebaseRemoteConfig::OnFetchFailed() {
  LogStep("OnFetchFailed");
  LogStep("OnFirebaseRemoteConfigFetchFailed");
  // The table is not touched, so values from an earlier successful fetch stay readable.
  loadingFailed_.Raise();
}

}  // namespace Velmora::Firebase
