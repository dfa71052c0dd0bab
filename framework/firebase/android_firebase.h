#pragma once

#include <optional>
#include <string>

#include "engine/core/delegate.h"
#include "framework/firebase/analytics_consent_watch.h"
#include "framework/firebase/i_firebase.h"
#include "platform/native/native_class.h"
#include "platform/native/native_listener.h"

namespace Velmora::Firebase {

// Analytics through the native plug-in "com.tallwick.sdk.firebase.core.Analytics". Events are not
// filtered by consent here: consent reaches the plug-in only through setConsent, from the Analytics
// answer once the framework has started, and from every later change of it.
class AndroidFirebase final : public IFirebase {
 public:
  static constexpr const char* kTypeName = "Velmora.Firebase.AndroidFirebase";
  static constexpr const char* kPluginClass = "com.tallwick.sdk.firebase.core.Analytics";
  static constexpr const char* kListenerInterface = "com.tallwick.sdk.firebase.core.EngineProxyListener";
  static constexpr const char* kBundleClass = "android.os.Bundle";
  static constexpr const char* kTrackedKeyPrefix = "event_";
  static constexpr const char* kTrackedKeySuffix = "_tracked";

  AndroidFirebase() = default;
  AndroidFirebase(const AndroidFirebase&) = delete;
  AndroidFirebase& operator=(const AndroidFirebase&) = delete;

  void LogEvent(std::string_view eventName) override;
  void LogEvent(std::string_view eventName, const AnalyticsParameters& parameters) override;
  void LogEventOnce(std::string_view eventName) override;
  void SetConsent(bool hasConsent) override;
  void SetUserId(std::string_view userId) override;
  void SetUserPropertyString(std::string_view name, std::string_view value) override;
  std::string AppInstanceId() const override { return appInstanceId_.value_or(std::string()); }
  void SetAppInstanceId(std::string value) override { appInstanceId_ = std::move(value); }
  bool IsInitialized() const override { return isInitialized_; }
  void Initialize() override;
  void Deinitialize() override;

  // "event_" + name + "_tracked".
  static std::string TrackedKey(std::string_view eventName);
  // The native bundle for these parameters: every value of a supported type, in order.
  static Platform::NativeObjectPtr MakeBundle(const AnalyticsParameters& parameters);

 private:
  void RegisterListener();
  void StartConsentCheck();
  void OnCoreInitialized();
  void RunConsentCheck();
  void OnAppInstanceIdReceived(const Platform::NativeArgs& args);
  // The plug-in class, or a logged error when a call comes before Initialize.
  const Platform::NativeClass* Plugin(std::string_view call) const;
  void UnsubscribeFromCore();

  std::optional<Platform::NativeClass> javaClass_;
  Platform::NativeListenerPtr listener_;
  std::optional<std::string> appInstanceId_;
  bool isInitialized_ = false;
  bool waitingForCore_ = false;
  AnalyticsConsentWatch consent_;
  // The bridge outlives Core's events at exit, so its handler checks that the bridge still exists
  // instead of the destructor reaching into Core.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  ::Engine::Delegate<void()> onCoreInitialized_{[this, alive = std::weak_ptr<bool>(alive_)] {
    if (alive.lock()) OnCoreInitialized();
  }};
};

}  // namespace Velmora::Firebase
