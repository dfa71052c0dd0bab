#pragma once

#include "framework/firebase/i_firebase_remote_config.h"
#include "platform/native/native_listener.h"
#include "platform/native/native_object.h"

namespace Velmora::Firebase {

// Remote configuration through the native plug-in
// "com.velmora.firebase.remoteconfig.FirebaseRemoteConfigWrapper". The plug-in answers on a thread
// of its own; its answers come through the engine's main-thread queue, so the table is only ever
// refilled and read on the main thread, also while start-up waits before any service exists.
class AndroidFirebaseRemoteConfig final : public IFirebaseRemoteConfig {
 public:
  static constexpr const char* kTypeName = "Velmora.Firebase.AndroidFirebaseRemoteConfig";
  static constexpr const char* kPluginClass = "com.velmora.firebase.remoteconfig.FirebaseRemoteConfigWrapper";
  static constexpr const char* kListenerInterface = "com.velmora.firebase.remoteconfig.engineproxy.EngineProxyListener";
  static constexpr std::int64_t kMinimumFetchInterval = 3600;  // seconds

  AndroidFirebaseRemoteConfig() = default;
  AndroidFirebaseRemoteConfig(const AndroidFirebaseRemoteConfig&) = delete;
  AndroidFirebaseRemoteConfig& operator=(const AndroidFirebaseRemoteConfig&) = delete;

  ::Engine::Event<>& FirebaseRemoteConfigInitializedSuccessful() override { return initializedSuccessful_; }
  ::Engine::Event<const RemoteConfigTable&>& RemoteConfigLoadingSucceeded() override { return loadingSucceeded_; }
  ::Engine::Event<>& RemoteConfigLoadingFailed() override { return loadingFailed_; }
  bool IsRemoteConfigInitialized() const override { return isRemoteConfigInitialized_; }
  bool IsRemoteConfigLoaded() const override { return !remoteConfig_.empty(); }
  bool IsInitialized() const override { return isInitialized_; }
  const RemoteConfigTable& RemoteConfig() const override { return remoteConfig_; }
  void FetchRemoteConfig() override;
  void Initialize() override;
  void Deinitialize() override;

 private:
  void OnInitializeSucceeded();
  void OnFetchSucceeded();
  void OnFetchFailed();
  void ReadEntries();
  void LogStep(std::string_view step) const;

  Platform::NativeObjectPtr remoteConfigJava_;
  Platform::NativeListenerPtr listener_;
  bool isRemoteConfigInitialized_ = false;
  bool isInitialized_ = false;
  RemoteConfigTable remoteConfig_;
  ::Engine::Event<> initializedSuccessful_;
  ::Engine::Event<const RemoteConfigTable&> loadingSucceeded_;
  ::Engine::Event<> loadingFailed_;
};

}  // namespace Velmora::Firebase
