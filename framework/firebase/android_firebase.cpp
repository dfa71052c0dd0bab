/*
 * Bridges analytics calls to the Java plug-in. Initialize looks up the plug-in class, registers a
 * listener for the app instance id and starts the consent watch, waiting for Core when it is not
 * ready yet. The sending methods go through Plugin, which yields the class only between Initialize
 * and Deinitialize and otherwise logs an error, so an early call is dropped instead of failing.
 * Parameters become an Android Bundle, with one put call per value.
 */
#include "framework/firebase/android_firebase.h"

#include <cstdint>
#include <typeinfo>

#include "engine/storage/prefs.h"
#include "framework/core/core.h"
#include "framework/core/log/log.h"
#include "framework/firebase/i_firebase_service.h"
#include "platform/native/native_object.h"

namespace Velmora::Firebase {

namespace {

constexpr const char* kCallBeforeInitialize = "AndroidFirebase: '{0}' called before Initialize; the call is dropped.";

// The bundle call for one value, by its type; nothing for a type the bundle cannot carry.
std::optional<std::pair<const char*, Platform::NativeValue>> BundleCall(const std::any& value) {
  using Platform::NativeValue;
  // Types are compared exactly, with no conversion: a std::int16_t matches none of the branches
  // and is left out, while a std::int32_t goes to putInt.
  const std::type_info& type = value.type();
  if (!value.has_value() || type == typeid(std::nullptr_t)) return std::pair{"putString", NativeValue{}};
  if (type == typeid(std::string)) return std::pair{"putString", NativeValue{std::any_cast<const std::string&>(value)}};
  // A literal stored in a std::any keeps its pointer type; it is still a text.
  if (type == typeid(const char*)) {
    const char* text = std::any_cast<const char*>(value);
    return std::pair{"putString", text ? NativeValue{std::string(text)} : NativeValue{}};
  }
  if (type == typeid(std::int32_t)) return std::pair{"putInt", NativeValue{std::any_cast<std::int32_t>(value)}};
  if (type == typeid(std::int64_t)) return std::pair{"putLong", NativeValue{std::any_cast<std::int64_t>(value)}};
  if (type == typeid(float)) return std::pair{"putFloat", NativeValue{std::any_cast<float>(value)}};
  if (type == typeid(double)) return std::pair{"putDouble", NativeValue{std::any_cast<double>(value)}};
  if (type == typeid(bool)) return std::pair{"putBoolean", NativeValue{std::any_cast<bool>(value)}};
  return std::nullopt;
}

}  // namespace

// For "level_up" the key is "event_level_up_tracked". Changing either affix orphans the marks
// already stored, and LogEventOnce would send those events again.
std::string AndroidFirebase::TrackedKey(std::string_view eventName) {
  return std::string(kTrackedKeyPrefix) + std::string(eventName) + kTrackedKeySuffix;
}

Platform::NativeObjectPtr AndroidFirebase::MakeBundle(const AnalyticsParameters& parameters) {
  Platform::NativeObjectPtr bundle = Platform::NativeClass::Get(kBundleClass).New();
  for (const auto& [name, value] : parameters) {
    auto call = BundleCall(value);
    // With {"level", 3}, {"mode", nullptr} and {"tags", a vector}, the bundle gets putInt for
    // level, putString with an empty value for mode, and nothing for tags.
    if (!call) continue;
    bundle->Call(call->first, {name, call->second});
  }
  return bundle;
}

void AndroidFirebase::Initialize() {
  if (isInitialized_) return;
  javaClass_ = Platform::NativeClass::Get(kPluginClass);
  RegisterListener();
  // Needs javaClass_ already set: when Core is ready the watch may call SetConsent before this
  // returns, and Plugin would drop the answer.
  StartConsentCheck();
  isInitialized_ = true;
}

void AndroidFirebase::RegisterListener() {
  listener_ = Platform::NativeListener::Create(kListenerInterface);
  listener_->On("AppInstanceIdReceived", [this](const Platform::NativeArgs& args) { OnAppInstanceIdReceived(args); });
  Platform::NativeObjectPtr plugin = javaClass_->CallStaticObject("getInstance");
  plugin->Call("setEngineProxyListener", {listener_});
  // Asked only after the listener is in place, so that the answer has somewhere to arrive.
  plugin->Call("getAppInstanceId");
}

void AndroidFirebase::StartConsentCheck() {
  if (Core::IsInitialized()) {
    RunConsentCheck();
    return;
  }
  if (waitingForCore_) return;
  Core::InitializationSucceeded().Add(onCoreInitialized_);
  // Mirrors the subscription, so that the delegate is added once and UnsubscribeFromCore removes
  // only what was added.
  waitingForCore_ = true;
}

void AndroidFirebase::OnCoreInitialized() {
  UnsubscribeFromCore();
  RunConsentCheck();
}

void AndroidFirebase::RunConsentCheck() {
  consent_.Start([this](bool granted) { SetConsent(granted); });
}

void AndroidFirebase::OnAppInstanceIdReceived(const Platform::NativeArgs& args) {
  auto service = Core::GetService<IFirebaseService>();
  if (!service) return;
  const std::string* id = args.empty() ? nullptr : std::get_if<std::string>(&args.front());
  // Anything but a text as the first argument, or no argument at all, is handed on as an empty id.
  service->SetAppInstanceId(id ? *id : std::string());
}

const Platform::NativeClass* AndroidFirebase::Plugin(std::string_view call) const {
  if (javaClass_) return &*javaClass_;
  Log::Error(Utility::Format(kCallBeforeInitialize, call));
  return nullptr;
}

void AndroidFirebase::LogEvent(std::string_view eventName) {
  if (auto plugin = Plugin("LogEvent")) plugin->CallStatic("logEvent", {std::string(eventName)});
}

void AndroidFirebase::LogEvent(std::string_view eventName, const AnalyticsParameters& parameters) {
  if (auto plugin = Plugin("LogEvent")) plugin->CallStatic("logEvent", {std::string(eventName), MakeBundle(parameters)});
}

void AndroidFirebase::LogEventOnce(std::string_view eventName) {
  const std::string key = TrackedKey(eventName);
  // A missing key reads as 0, meaning not yet logged. Plain LogEvent leaves no mark, so it does
  // not count here.
  if (::Engine::Prefs::GetInt(key, 0) != 0) return;
  // Marked before sending: a native failure afterwards must not send it a second time.
  ::Engine::Prefs::SetInt(key, 1);
  LogEvent(eventName);
}

void AndroidFirebase::SetConsent(bool hasConsent) {
  if (auto plugin = Plugin("SetConsent")) plugin->CallStatic("setConsent", {hasConsent});
}

void AndroidFirebase::SetUserId(std::string_view userId) {
  if (auto plugin = Plugin("SetUserId")) plugin->CallStatic("setUserId", {std::string(userId)});
}

void AndroidFirebase::SetUserPropertyString(std::string_view name, std::string_view value) {
  if (auto plugin = Plugin("SetUserPropertyString")) plugin->CallStatic("setUserProperty", {std::string(name), std::string(value)});
}

void AndroidFirebase::Deinitialize() {
  isInitialized_ = false;
  UnsubscribeFromCore();
  // Stopped while the class is still held, so that the watch does not call SetConsent after the
  // reset.
  consent_.Stop();
  listener_.reset();
  javaClass_.reset();
}

void AndroidFirebase::UnsubscribeFromCore() {
  if (!waitingForCore_) return;
  Core::InitializationSucceeded().Remove(onCoreInitialized_);
  waitingForCore_ = false;
}

}  // namespace Velmora::Firebase
