/*
 * Offers the remote-configuration bridge as a framework service by forwarding each interface call
 * to it. Events and table are the bridge's own objects, so subscribers here and code using the
 * bridge directly see the same state.
 */
#pragma once

#include <memory>

#include "framework/firebase/i_firebase_remote_config.h"
#include "framework/firebase/i_firebase_remote_config_service.h"

namespace Velmora::Firebase {

// The framework's remote-configuration service: every member is the process's bridge's.
class FirebaseRemoteConfigService final : public ::Velmora::CoreService, public IFirebaseRemoteConfigService {
 public:
  static constexpr const char* kTypeName = "Velmora.Firebase.FirebaseRemoteConfigService";

  FirebaseRemoteConfigService();

  ::Engine::Event<>& FirebaseRemoteConfigInitializedSuccessful() override {
    return bridge_->FirebaseRemoteConfigInitializedSuccessful();
  }
  ::Engine::Event<const RemoteConfigTable&>& RemoteConfigLoadingSucceeded() override {
    return bridge_->RemoteConfigLoadingSucceeded();
  }
  ::Engine::Event<>& RemoteConfigLoadingFailed() override { return bridge_->RemoteConfigLoadingFailed(); }
  // This can still be false after the service itself is initialised, since it reports the bridge's
  // own readiness.
  bool IsRemoteConfigInitialized() const override { return bridge_->IsRemoteConfigInitialized(); }
  bool IsRemoteConfigLoaded() const override { return bridge_->IsRemoteConfigLoaded(); }
  // A reference to the bridge's table, so copy any value that must outlive the next fetch.
  const RemoteConfigTable& RemoteConfig() const override { return bridge_->RemoteConfig(); }
  void FetchRemoteConfig() override { bridge_->FetchRemoteConfig(); }

 protected:
  void OnInitialize() override;
  void OnDeinitialize() override;

 private:
  // Set once in the constructor and shared with FirebaseRemoteConfigHandler.
  std::shared_ptr<IFirebaseRemoteConfig> bridge_;
};

}  // namespace Velmora::Firebase
