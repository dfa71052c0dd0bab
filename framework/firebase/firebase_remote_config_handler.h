#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/delegate.h"
#include "engine/core/event.h"
#include "framework/core/initialization/i_remote_config_handler.h"
#include "framework/firebase/i_firebase.h"
#include "framework/firebase/i_firebase_remote_config.h"

namespace Velmora::Firebase {

// Patches the framework configuration at start-up with the remote value under "coreDiffKey"
// ("CORE_CONFIG_DIFF"), fetched once. When start-up waits for remote configuration it initialises
// both bridges itself, before any service exists, and calls back after the fetch; otherwise it
// fetches once the framework has started, and the patch changes the running configuration (and is
// kept for the next start).
class FirebaseRemoteConfigHandler final : public ::Velmora::IRemoteConfigHandler {
 public:
  static constexpr const char* kTypeName = "Velmora.Firebase.FirebaseRemoteConfigHandler";
  static constexpr const char* kEmptyKey =
      "Core remote config key is empty in Firebase Remote Config Config Node. Cannot download remote diff.";
  static constexpr const char* kWaiting = "Waiting for config.";
  static constexpr const char* kFetching = "Fetching remote config.";
  static constexpr const char* kPatched = "Core Config patched with remote diff from Firebase Remote Config.";
  static constexpr const char* kMissingKey = "Cannot apply remote diff from Firebase Remote Config. No Core Config diff with key: ";
  static constexpr const char* kFailed = "Downloading Firebase Remote Config failed.";

  // Takes the process's two bridges.
  FirebaseRemoteConfigHandler();
  FirebaseRemoteConfigHandler(std::shared_ptr<IFirebase> firebase, std::shared_ptr<IFirebaseRemoteConfig> remoteConfig);
  ~FirebaseRemoteConfigHandler() override;
  FirebaseRemoteConfigHandler(const FirebaseRemoteConfigHandler&) = delete;
  FirebaseRemoteConfigHandler& operator=(const FirebaseRemoteConfigHandler&) = delete;

  bool IsAwaitable() const override { return true; }
  void Initialize(std::function<void()> configurationDownloaded) override;
  void Deinitialize(std::function<void()> callback) override;

  const std::string& CoreDiffKey() const { return coreDiffKey_; }

 private:
  void ReadSettings();
  void WaitForBridges();
  void WaitForCore();
  void Fetch();
  void OnLoadingSucceeded(const RemoteConfigTable& table);
  void OnLoadingFailed();
  void Unsubscribe();
  void Complete();

  std::string coreDiffKey_;
  bool waitForRemoteConfig_ = false;
  std::function<void()> coreConfigPatchingCompletedCallback_;
  std::shared_ptr<IFirebase> firebase_;
  std::shared_ptr<IFirebaseRemoteConfig> firebaseRemoteConfig_;

  bool waitingForCore_ = false;
  ::Engine::Delegate<void()> onCoreInitialized_{this, &FirebaseRemoteConfigHandler::Fetch};
  ::Engine::Connection bridgeInitialized_;
  ::Engine::Connection loadingSucceeded_;
  ::Engine::Connection loadingFailed_;
};

}  // namespace Velmora::Firebase
