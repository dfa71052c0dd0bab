/*
 * Forwards crash-reporting calls to static methods of the Java plug-in. The reporting methods here
 * end in Call, which drops the call with a logged error while no plug-in class is held, that is
 * before OnInitialize and after OnDeinitialize. The consent watch switches collection on and off
 * through the same path.
 */
#include "framework/firebase/android_firebase_crashlytics_service.h"

#include <typeinfo>

#include "engine/core/type_name.h"
#include "framework/core/log/log.h"

namespace Velmora::Firebase {

namespace {
constexpr const char* kCallBeforeInitialize =
    "AndroidFirebaseCrashlyticsService: '{0}' called before Initialize; the call is dropped.";
}  // namespace

void AndroidFirebaseCrashlyticsService::OnInitialize() {
  javaClass_ = Platform::NativeClass::Get(kPluginClass);
  SetInitialized(true);
  // Comes after javaClass_ is set, because an answer already known is delivered during Start and
  // would otherwise be dropped by Call.
  consent_.Start([this](bool granted) { SetCrashlyticsCollectionEnabled(granted); });
}

void AndroidFirebaseCrashlyticsService::OnDeinitialize() {
  // Ends the watch before the class is released, so that a consent change does not arrive with no
  // plug-in to take it.
  consent_.Stop();
  javaClass_.reset();
  SetInitialized(false);
}

void AndroidFirebaseCrashlyticsService::Call(std::string_view method, Platform::NativeArgs args) const {
  if (!javaClass_) {
    Log::Error(Utility::Format(kCallBeforeInitialize, method));
    return;
  }
  javaClass_->CallStatic(method, args);
}

void AndroidFirebaseCrashlyticsService::SetCustomKey(std::string_view key, std::string_view value) {
  Call("setCustomKey", {std::string(key), std::string(value)});
}
void AndroidFirebaseCrashlyticsService::SetCustomKey(std::string_view key, std::int32_t value) {
  Call("setCustomKey", {std::string(key), value});
}
void AndroidFirebaseCrashlyticsService::SetCustomKey(std::string_view key, float value) {
  Call("setCustomKey", {std::string(key), value});
}
void AndroidFirebaseCrashlyticsService::SetCustomKey(std::string_view key, bool value) {
  Call("setCustomKey", {std::string(key), value});
}
void AndroidFirebaseCrashlyticsService::LogMessage(std::string_view message) { Call("logMessage", {std::string(message)}); }
void AndroidFirebaseCrashlyticsService::SetUserId(std::string_view userId) { Call("setUserId", {std::string(userId)}); }

void AndroidFirebaseCrashlyticsService::LogException(const std::exception& exception) {
  // typeid on a reference to a polymorphic class gives the object's real type: a
  // std::runtime_error with "disk full" is sent as "std::runtime_error: disk full".
  Call("logException", {::Engine::DemangledName(typeid(exception)) + ": " + exception.what()});
}

void AndroidFirebaseCrashlyticsService::SetCrashlyticsCollectionEnabled(bool enabled) {
  Call("setCrashlyticsCollectionEnabled", {enabled});
}

}  // namespace Velmora::Firebase
