/*
 * Leads from the loading scene to the gameplay scene. Awake waits for the framework; Init then
 * prepares tweens, remote configuration, advertisements and log forwarding, and LoadContent loads
 * the gameplay scene beside this one, so that LevelLoaded can activate it before unloading the
 * loading scene. What must happen once per process is tracked in a state object that outlives the
 * component. The consent path, from ShowConsent through CheckIdfa, ends in the same LoadContent,
 * which lets one request through.
 */
#include "game/foundation/startup/game_loader.h"

#include "engine/core/console.h"
#include "engine/core/main_thread.h"
#include "engine/core/run_state.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"
#include "engine/ui/text.h"
#include "framework/core/core.h"
#include "framework/core/log/log.h"
#include "framework/firebase/i_firebase_crashlytics_service.h"
#include "framework/firebase/i_firebase_remote_config_service.h"
#include "framework/privacy/i_consent_service.h"
#include "game/foundation/remote/remote_config.h"
#include "game/foundation/startup/advertising_sdk_startup.h"

namespace {

using Velmora::Core;

struct LoaderProcessState {
  // The remote-configuration handlers and the log forwarding stay for the process, so they are
  // attached once even when a second loading scene starts.
  std::weak_ptr<Velmora::Firebase::IFirebaseRemoteConfigService> fetchLogsOn;
  // True while CacheAds is subscribed to RemoteConfigReady. When the handler runs, cacheAdsDone
  // takes over; either flag keeps a later loader from arranging the caching again.
  bool cacheAdsPending = false;
  bool cacheAdsDone = false;
};

LoaderProcessState& ProcessState() {
  static LoaderProcessState state;
  [[maybe_unused]] static const bool forgottenWithTheRun =
      (Engine::RunState::Add("Game.GameLoader", &GameLoader::ResetForNewProcess), true);
  return state;
}

void LogFetchedSuccess(const Velmora::Firebase::RemoteConfigTable&) {
  Engine::Console::Info(GameLoader::kFetchedSuccessMessage);
}

void LogFetchedFail() { Engine::Console::Info(GameLoader::kFetchedFailMessage); }

void SendStackToCrashReporting(const std::string& stack) {
  if (auto crashlytics = Core::GetService<Velmora::Firebase::IFirebaseCrashlyticsService>()) {
    crashlytics->LogMessage(stack);
  }
}

// The console is written from any thread; crash reporting belongs to the main thread.
void ForwardExceptionLogs(const std::string&, const std::string& stack, Engine::LogKind kind) {
  if (kind != Engine::LogKind::Exception) return;
  if (Engine::IsMainThread()) {
    SendStackToCrashReporting(stack);
  } else {
    // The stack is captured by value, because the reference belongs to the caller and may be gone
    // when the main thread runs this.
    Engine::PostToMainThread([stack] { SendStackToCrashReporting(stack); });
  }
}

}  // namespace

void GameLoader::Awake() {
  // Subscribed before the first touch of the framework, which may start and fail inside it.
  Core::InitializationFailed() += Engine::Bind(this, &GameLoader::InitializationFailed);
  // When the framework is already up, its success event may have been raised before this loader
  // existed, so Init is called directly instead of waiting for it.
  if (Core::IsInitialized()) {
    Init();
  } else {
    Core::InitializationSucceeded() += Engine::Bind(this, &GameLoader::Init);
  }
}

// Covers a loader destroyed while it still waits for the framework.
void GameLoader::OnDestroy() {
  Core::InitializationSucceeded() -= Engine::Bind(this, &GameLoader::Init);
  Core::InitializationFailed() -= Engine::Bind(this, &GameLoader::InitializationFailed);
}

void GameLoader::Init() {
  // Both handlers go, whichever way led here, so neither outcome can call this loader again.
  Core::InitializationSucceeded() -= Engine::Bind(this, &GameLoader::Init);
  Core::InitializationFailed() -= Engine::Bind(this, &GameLoader::InitializationFailed);
  Engine::Tweens::Init();

  LoaderProcessState& state = ProcessState();
  auto remoteConfig = Core::GetService<Velmora::Firebase::IFirebaseRemoteConfigService>();
  if (!state.cacheAdsDone && !state.cacheAdsPending) {
    // A load that finished before this point raises nothing more, and waiting for the next one would
    // leave the rewarded videos without placements, so the ads are cached from it at once.
    if (remoteConfig && remoteConfig->IsRemoteConfigLoaded()) {
      CacheAds(remoteConfig->RemoteConfig());
    } else {
      Game::RemoteConfig::RemoteConfigReady += &GameLoader::CacheAds;
      state.cacheAdsPending = true;
    }
  }
  // The weak reference does not keep the service alive. Comparing it with the present service
  // gives a new service its log handlers, while the same one does not get a second pair.
  if (remoteConfig && state.fetchLogsOn.lock() != remoteConfig) {
    state.fetchLogsOn = remoteConfig;
    remoteConfig->RemoteConfigLoadingSucceeded() += &LogFetchedSuccess;
    remoteConfig->RemoteConfigLoadingFailed() += &LogFetchedFail;
  }

  Game::AdvertisingSdkStartup::StartSdk();

  // Removed before it is added, so a second loading scene does not leave the handler attached
  // twice and report each exception twice.
  Engine::Console::LogMessageReceived() -= &ForwardExceptionLogs;
  Engine::Console::LogMessageReceived() += &ForwardExceptionLogs;

  LoadContent();
}

void GameLoader::InitializationFailed() {
  Core::InitializationSucceeded() -= Engine::Bind(this, &GameLoader::Init);
  Core::InitializationFailed() -= Engine::Bind(this, &GameLoader::InitializationFailed);
  Engine::Console::Error(kFrameworkFailedMessage, this);
  if (Engine::Text* text = caption.Get()) text->SetText(std::string(kFrameworkFailedCaption));
}

void GameLoader::LoadContent() {
  if (isLoadLevel) return;
  isLoadLevel = true;
  Engine::Console::Info(kLoadLevelMessage);
  // Connected before the load is requested, so the end of the load cannot be missed.
  sceneLoaded_ = Engine::SceneManager::SceneLoaded().Connect(Engine::Bind(this, &GameLoader::LevelLoaded));
  // Additive mode keeps the loading scene, and this component with it, in place until LevelLoaded
  // has run.
  Engine::SceneManager::LoadSceneAsync(loadedScene, Engine::LoadSceneMode::Additive);
}

void GameLoader::LevelLoaded(Engine::Scene& scene, Engine::LoadSceneMode) {
  // Other scenes may finish loading too; they are ignored and the connection stays until the
  // wanted one arrives.
  if (scene.Name() != loadedScene) return;
  Engine::SceneManager::SetActiveScene(scene);
  sceneLoaded_.Disconnect();
  Engine::SceneManager::UnloadSceneAsync(ThisSceneName);
}

void GameLoader::CacheAds(const Velmora::Firebase::RemoteConfigTable&) {
  LoaderProcessState& state = ProcessState();
  // Init also calls this directly when the configuration is already loaded; then nothing was
  // subscribed and there is nothing to remove.
  if (state.cacheAdsPending) Game::RemoteConfig::RemoteConfigReady -= &GameLoader::CacheAds;
  state.cacheAdsPending = false;
  state.cacheAdsDone = true;
  Game::AdvertisingSdkStartup::CacheAllAds();
}

bool GameLoader::IsRemoteConfig() { return Game::RemoteConfig::IsReady(); }

void GameLoader::ShowConsent() {
  auto consent = Core::GetService<Velmora::Privacy::IConsentService>();
  if (!consent) return;
  using Velmora::Privacy::ConsentType;
  auto asked = consent->AskForConsentAsync(ConsentType::PrivacyPolicy | ConsentType::Analytics | ConsentType::Profiling);
  // The answer may come after this loader is destroyed, so the continuation holds a Ref and gives
  // up when it is null.
  Engine::Ref<GameLoader> self(this);
  asked.Then([self](const auto& task) {
    GameLoader* loader = self.Get();
    if (loader == nullptr || task.IsFaulted()) return;
    const Velmora::Privacy::ConsentViewResult& result = task.Result();
    if (!result.IsSuccess()) {
      Velmora::Log::Error(std::string(kConsentFailedMessage) + *result.Error() + "'");
      return;
    }
    if (!result.ConsentsStates()) return;
    for (const auto& state : *result.ConsentsStates()) {
      // Only the privacy policy decides whether to go on; the answers for analytics and profiling
      // are not looked at here.
      if (state.consentType == ConsentType::PrivacyPolicy &&
          state.consentStatus == Velmora::Privacy::ConsentStatus::Granted) {
        loader->CheckIdfa();
      }
    }
  });
}

void GameLoader::CheckIdfa() {
  Engine::Ref<GameLoader> self(this);
  Game::AdvertisingSdkStartup::TryShowingIdfa([self] {
    // Init may already have asked for the gameplay scene by now; isLoadLevel then turns this
    // request into a no-op.
    if (GameLoader* loader = self.Get()) loader->LoadContent();
  });
}

void GameLoader::ResetForNewProcess() {
  LoaderProcessState& state = ProcessState();
  // Must come before the state is cleared: without the pending flag the subscription would be
  // forgotten and carry over into the next run.
  if (state.cacheAdsPending) Game::RemoteConfig::RemoteConfigReady -= &GameLoader::CacheAds;
  Engine::Console::LogMessageReceived() -= &ForwardExceptionLogs;
  state = {};
}
