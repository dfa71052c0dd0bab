/*
 * Runs one remote fetch at start-up, patches the framework configuration from it, then calls the
 * caller back. Initialize reads the key and the wait flag, and the flag picks what triggers Fetch:
 * the remote-configuration bridge becoming ready, or Core having started. Fetch subscribes to both
 * outcomes, and either one unsubscribes, applies or logs, and ends in Complete, which runs the
 * stored callback at most once. A failed download or a missing key therefore still lets the caller
 * go on.
 */
#include "framework/firebase/firebase_remote_config_handler.h"

#include "engine/core/exception.h"
#include "framework/core/config/config_tools.h"
#include "framework/core/config/framework_config_nodes.h"
#include "framework/core/core.h"
#include "framework/core/exceptions/exceptions.h"
#include "framework/core/log/log.h"
#include "framework/firebase/firebase_remote_config_config_node.h"
#include "framework/firebase/firebase_remote_config_wrapper.h"
#include "framework/firebase/firebase_wrapper.h"

namespace Velmora::Firebase {

// These are the same shared objects that FirebaseService and FirebaseRemoteConfigService hold, so
// whatever is initialised here is already up when the services start.
FirebaseRemoteConfigHandler::FirebaseRemoteConfigHandler()
    : FirebaseRemoteConfigHandler(FirebaseWrapper::Firebase(), FirebaseRemoteConfigWrapper::FirebaseRemoteConfig()) {}

// Both pointers must be non-null, because the later steps call through them directly.
FirebaseRemoteConfigHandler::FirebaseRemoteConfigHandler(std::shared_ptr<IFirebase> firebase,
                                                         std::shared_ptr<IFirebaseRemoteConfig> remoteConfig)
    : firebase_(std::move(firebase)), firebaseRemoteConfig_(std::move(remoteConfig)) {}

// Core's events may be gone already when the facade's state is torn down at exit; Core forgets its
// handlers (Deinitialize, Reset) before that, so only the bridge's subscriptions are ended here.
FirebaseRemoteConfigHandler::~FirebaseRemoteConfigHandler() {
  bridgeInitialized_.Disconnect();
  loadingSucceeded_.Disconnect();
  loadingFailed_.Disconnect();
}

void FirebaseRemoteConfigHandler::Initialize(std::function<void()> configurationDownloaded) {
  coreConfigPatchingCompletedCallback_ = std::move(configurationDownloaded);
  ReadSettings();
  if (coreDiffKey_.empty()) {
    if (waitForRemoteConfig_) {
      Exceptions::Throw(::Engine::Exception(kEmptyKey));
    } else {
      Log::Warning(kEmptyKey);
    }
    // Reached when the policy logs instead of throwing: start-up goes on without a patch.
    Complete();
    return;
  }
  if (waitForRemoteConfig_) {
    WaitForBridges();
  } else {
    WaitForCore();
  }
}

void FirebaseRemoteConfigHandler::ReadSettings() {
  std::shared_ptr<Config> config = Core::Config();
  auto node = config ? config->GetDeserializedPropertyTree<FirebaseRemoteConfigConfigNode>(FirebaseRemoteConfigConfigNode::kKey)
                     : nullptr;
  // Without a configuration or a node the default key applies; a node that holds an empty key
  // keeps it, and Initialize then ends without fetching.
  coreDiffKey_ = node ? node->coreDiffKey : std::string(FirebaseRemoteConfigConfigNode::kDefaultCoreDiffKey);
  auto facade = config ? config->GetDeserializedPropertyTree<ServicesFacadeConfigNode>(ServicesFacadeConfigNode::kKey) : nullptr;
  // A missing facade node counts as not waiting.
  waitForRemoteConfig_ = facade && facade->waitForRemoteConfig;
}

void FirebaseRemoteConfigHandler::WaitForBridges() {
  Log::Info(kWaiting);
  firebase_->Initialize();
  // Connected before Initialize, so an answer raised inside that call is still heard.
  bridgeInitialized_ = firebaseRemoteConfig_->FirebaseRemoteConfigInitializedSuccessful().Connect([this] { Fetch(); });
  firebaseRemoteConfig_->Initialize();
  // A bridge that answered before (an earlier run in this process) raises nothing again.
  if (firebaseRemoteConfig_->IsRemoteConfigInitialized()) Fetch();
}

void FirebaseRemoteConfigHandler::WaitForCore() {
  if (Core::IsInitialized()) {
    Fetch();
    return;
  }
  // On this path the callback runs only after Core has started and the fetch has ended, so Core's
  // start must not wait for it. The bridges are not initialised here either; that is left to the
  // services.
  Core::InitializationSucceeded().Add(onCoreInitialized_);
  waitingForCore_ = true;
}

void FirebaseRemoteConfigHandler::Fetch() {
  // Ends the subscription that led here, so a repeated event cannot start another fetch through
  // it.
  Unsubscribe();
  // Both outcomes are connected before the fetch is requested, because a bridge may answer inside
  // the call.
  loadingSucceeded_ = firebaseRemoteConfig_->RemoteConfigLoadingSucceeded().Connect(
      [this](const RemoteConfigTable& table) { OnLoadingSucceeded(table); });
  loadingFailed_ = firebaseRemoteConfig_->RemoteConfigLoadingFailed().Connect([this] { OnLoadingFailed(); });
  Log::Info(kFetching);
  firebaseRemoteConfig_->FetchRemoteConfig();
}

void FirebaseRemoteConfigHandler::OnLoadingSucceeded(const RemoteConfigTable& table) {
  Unsubscribe();
  if (auto found = table.find(coreDiffKey_); found != table.end()) {
    // An entry with an empty value is not an error: there is nothing to apply, and start-up
    // completes as usual.
    if (!found->second.empty()) ConfigTools::ApplyPatch(found->second, true);
    Log::Info(kPatched);
  } else {
    Log::Warning(std::string(kMissingKey) + coreDiffKey_);
  }
  Complete();
}

void FirebaseRemoteConfigHandler::OnLoadingFailed() {
  Unsubscribe();
  Log::Error(kFailed);
  Complete();
}

void FirebaseRemoteConfigHandler::Deinitialize(std::function<void()> callback) {
  Unsubscribe();
  // The pending completion callback is dropped without being run; only the callback passed to this
  // method is called.
  coreConfigPatchingCompletedCallback_ = nullptr;
  if (callback) callback();
}

void FirebaseRemoteConfigHandler::Unsubscribe() {
  // The flag limits the removal to a handler that was really added, so Core's event is left alone
  // on the other path.
  if (waitingForCore_) {
    Core::InitializationSucceeded().Remove(onCoreInitialized_);
    waitingForCore_ = false;
  }
  bridgeInitialized_.Disconnect();
  loadingSucceeded_.Disconnect();
  loadingFailed_.Disconnect();
}

void FirebaseRemoteConfigHandler::Complete() {
  // Taken out first: the callback starts the services, which may reach this handler again.
  auto callback = std::move(coreConfigPatchingCompletedCallback_);
  coreConfigPatchingCompletedCallback_ = nullptr;
  if (callback) callback();
}

}  // namespace Velmora::Firebase
