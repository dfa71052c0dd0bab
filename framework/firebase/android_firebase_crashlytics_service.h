#pragma once

#include <optional>

#include "framework/firebase/analytics_consent_watch.h"
#include "framework/firebase/i_firebase_crashlytics_service.h"
#include "platform/native/native_class.h"

namespace Velmora::Firebase {

// Crash reporting through the native plug-in "com.tallwick.sdk.firebase.FCrashlytics". Collection
// follows the player's Analytics answer: the one known at start, then every later change.
class AndroidFirebaseCrashlyticsService final : public ::Velmora::CoreService, public IFirebaseCrashlyticsService {
 public:
  static constexpr const char* kTypeName = "Velmora.Firebase.AndroidFirebaseCrashlyticsService";
  static constexpr const char* kPluginClass = "com.tallwick.sdk.firebase.FCrashlytics";

  using IFirebaseCrashlyticsService::SetCustomKey;
  void SetCustomKey(std::string_view key, std::string_view value) override;
  void SetCustomKey(std::string_view key, std::int32_t value) override;
  void SetCustomKey(std::string_view key, float value) override;
  void SetCustomKey(std::string_view key, bool value) override;
  void LogMessage(std::string_view message) override;
  void SetUserId(std::string_view userId) override;
  // The plug-in takes the exception as its dynamic type's name and its message.
  void LogException(const std::exception& exception) override;
  void SetCrashlyticsCollectionEnabled(bool enabled) override;

 protected:
  void OnInitialize() override;
  void OnDeinitialize() override;

 private:
  void Call(std::string_view method, Platform::NativeArgs args) const;

  std::optional<Platform::NativeClass> javaClass_;
  AnalyticsConsentWatch consent_;
};

}  // namespace Velmora::Firebase
