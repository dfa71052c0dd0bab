#pragma once

#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_manager.h"
#include "framework/firebase/remote_config_table.h"

namespace Engine {
class Scene;
class Text;
}  // namespace Engine

// The loading scene's one component: waits for the framework, starts what the game needs before its
// first real scene (tweens, the advertising SDK, crash forwarding, rewarded-video placements) and
// swaps the loading scene for the gameplay scene.
class GameLoader : public Engine::Behaviour {
 public:
  static constexpr std::string_view kLoadLevelMessage = "Load level";
  static constexpr std::string_view kFetchedSuccessMessage = "RemoteConfigFetchedSuccess";
  static constexpr std::string_view kFetchedFailMessage = "RemoteConfigFetchedFail";
  static constexpr std::string_view kFrameworkFailedMessage =
      "The framework failed to start; the game cannot go on past the loading screen.";
  static constexpr std::string_view kFrameworkFailedCaption = "The game could not start. Please restart it.";
  static constexpr std::string_view kConsentFailedMessage = "Failed to show consent with error: '";

  std::string ThisSceneName = "LoadingScene";
  std::string loadedScene = "Gameplay";
  // The gameplay scene has been asked for; a second request is refused.
  bool isLoadLevel = false;
  // The loading screen's caption, where a failed start is shown to the player.
  Engine::Ref<Engine::Text> caption;

  // Asks for the gameplay scene, once.
  void LoadContent();
  // Asks for privacy policy, analytics and profiling; a granted privacy policy goes on to CheckIdfa.
  void ShowConsent();
  // The advertising-identifier pre-permission window, then LoadContent.
  void CheckIdfa();

  // The remote configuration is ready (read by the debug panel).
  static bool IsRemoteConfig();

  // Forgets what start-up set up for the process (the one-shot ad caching, the log forwarding), as a
  // new process begins; the end of a run does it too (RunState).
  static void ResetForNewProcess();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Init();
  void InitializationFailed();
  void LevelLoaded(Engine::Scene& scene, Engine::LoadSceneMode mode);
  static void CacheAds(const Velmora::Firebase::RemoteConfigTable& values);

  Engine::Connection sceneLoaded_;
};
