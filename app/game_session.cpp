#include "app/game_session.h"

#include <optional>
#include <string>
#include <string_view>

#include "app/scene_table.h"
#include "engine/audio/audio_system.h"
#include "engine/core/console.h"
#include "engine/core/main_thread.h"
#include "engine/input/screen.h"
#include "engine/render/gl_render_backend.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/window/window.h"
#include "framework/core/core.h"
#include "framework/core/initialization/framework_hooks.h"
#include "framework/localization/i_localization_service.h"
#include "game/foundation/controller/game_controller.h"
#include "platform/desktop/desktop_mediation_sdk.h"
#include "platform/desktop/desktop_plugins.h"
#include "platform/desktop/desktop_tracking_question.h"
#include "platform/desktop/mediation_ad_modal_overlay.h"
#include "platform/desktop/overlay_texts.h"
#include "platform/desktop/privacy_popup_modal_overlay.h"
#include "platform/desktop/tracking_question_modal_overlay.h"
#include "platform/desktop/web_view_ad_modal_overlay.h"
#include "platform/desktop/web_view_ads_plugin.h"
#include "platform/desktop/privacy_popup_plugin.h"
#include "sdk/ads/sdk_startup.h"

namespace RopeDuel {

GameSession::SoundOutput::SoundOutput(bool headless) { Engine::AudioSystem::Instance().StartOutput(headless); }
GameSession::SoundOutput::~SoundOutput() { Engine::AudioSystem::Instance().StopOutput(); }

GameSession::GameSession(Engine::Window* window) : sound_(window == nullptr) {
  Engine::SetMainThread();
  world_ = std::make_unique<Engine::World>();
  if (window != nullptr) {
    // The first scene's canvases are laid out for the window from their first frame.
    Engine::Screen::SetSize(window->Width(), window->Height());
    Engine::Screen::SetDpi(window->Dpi());
    auto backend = Engine::GlRenderBackend::Create(*window);
    rendererStarted_ = backend != nullptr;
    if (backend) Engine::Renderer::SetBackend(std::move(backend));
  }
  Platform::RegisterDesktopPlugins();
  // Headless runs have no one to click, so their popup keeps answering from its setting.
  if (window != nullptr) {
    Platform::PrivacyPopupPlugin::SetOverlay(std::make_shared<Platform::PrivacyPopupModalOverlay>());
    Platform::WebViewAdsPlugin::SetOverlay(std::make_shared<Platform::WebViewAdModalOverlay>());
    Platform::DesktopMediationSdk::SetOverlay(std::make_shared<Platform::MediationAdModalOverlay>());
    Platform::DesktopTrackingQuestion::SetOverlay(std::make_shared<Platform::TrackingQuestionModalOverlay>());
    // The stand-ins speak the player's language once the framework's localization is up.
    Platform::OverlayTexts::SetLookup([](std::string_view key) -> std::optional<std::string> {
      auto localization = Velmora::Core::Localization();
      std::string text;
      if (localization && localization->TryGetString(key, text)) return text;
      return std::nullopt;
    });
  }
  Tallwick::Zestplay::RegisterAdvertisingSdk();
  Velmora::InstallFrameworkHooks(*world_);
  // The controller exists before the first scene, which is the loading scene.
  GameController::InstallStartupHook(*world_);
  RegisterScenes();
}

GameSession::~GameSession() {
  world_->Shutdown();
  sceneLoaded_.Disconnect();
  Tallwick::Zestplay::UnregisterAdvertisingSdk();
  // The renderer's context goes with the window, which outlives the session.
  Engine::Renderer::SetBackend(nullptr);
  // The end of the run stops the plug-ins' threads and forgets what the static facades kept.
  world_.reset();
}

void GameSession::Start() {
  sceneLoaded_ = Engine::SceneManager::SceneLoaded().Connect([](Engine::Scene& scene, Engine::LoadSceneMode) {
    Engine::Console::Info(std::string(kSceneLoaded) + scene.Name());
  });
  world_->Start();
}

}  // namespace RopeDuel
