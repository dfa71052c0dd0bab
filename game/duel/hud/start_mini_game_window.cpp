#include "game/duel/hud/start_mini_game_window.h"

#include <optional>
#include <string>

#include "framework/firebase/i_firebase_remote_config_service.h"
#include "game/duel/hud/half_circle_start_indicator.h"
#include "game/duel/seams/game_screens.h"
#include "game/foundation/remote/remote_config.h"

namespace Game::UI {

StartMiniGameWindow::MiniGameMode StartMiniGameWindow::ModeFromRemote(std::string_view text) {
  // The remote console numbers the modes its own way.
  // Anything but a whole number (surrounding white space and a sign allowed) reads as 0, Off.
  switch (::Game::RemoteConfig::ParseInt(text).value_or(0)) {
    case 2:
      return MiniGameMode::InMainWindow;
    case 1:
      return MiniGameMode::InGameplayBegining;
    default:
      return MiniGameMode::Off;
  }
}

void StartMiniGameWindow::Init() {
  if (auto* indicator = startIndicator.Get()) indicator->ListenInput = false;
  Show();
  if (RemoteConfig::IsReady()) {
    ApplyRemoteValues(RemoteConfig::Service()->RemoteConfig());
  } else {
    RemoteConfig::RemoteConfigReady += ::Engine::Bind(this, &StartMiniGameWindow::ApplyRemoteValues);
    waitingForRemote_ = true;
  }
}

void StartMiniGameWindow::OnDestroy() {
  if (waitingForRemote_) RemoteConfig::RemoteConfigReady -= ::Engine::Bind(this, &StartMiniGameWindow::ApplyRemoteValues);
  waitingForRemote_ = false;
  Window::OnDestroy();
}

void StartMiniGameWindow::ApplyRemoteValues(const ::Velmora::Firebase::RemoteConfigTable&) {
  if (waitingForRemote_) RemoteConfig::RemoteConfigReady -= ::Engine::Bind(this, &StartMiniGameWindow::ApplyRemoteValues);
  waitingForRemote_ = false;
  // An absent key reads as "0" (Off); only the empty text of a configuration that is not ready
  // keeps the scene's mode.
  const std::optional<std::string> text = RemoteConfig::GetRemoteValue(kModeKey);
  if (!text || !text->empty()) mode = ModeFromRemote(text.value_or(std::string()));
  if (mode == MiniGameMode::InMainWindow) {
    mainWindowShown_ = IMainScreen::SubscribeShown(::Engine::Bind(this, &StartMiniGameWindow::OnMainWindowShown));
  }
}

void StartMiniGameWindow::OnMainWindowShown(::Utils::UI::Window&) {
  auto* indicator = startIndicator.Get();
  if (indicator == nullptr) return;
  indicator->ListenInput = true;
  indicator->Show();
  indicator->Play();
}

}  // namespace Game::UI
