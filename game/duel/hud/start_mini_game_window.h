#pragma once

#include <string_view>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "framework/firebase/remote_config_table.h"
#include "game/foundation/windows/window_singleton.h"

namespace Game::Gameplay {
class HalfCircleStartIndicator;
}

namespace Game::UI {

// Holds the start needle and decides from the remote configuration whether and where the start
// mini-game runs. Shown at its set-up and kept shown.
class StartMiniGameWindow : public ::Utils::UI::WindowSingleton<StartMiniGameWindow> {
 public:
  // The remote numbering differs from the enumeration's: "2" is InMainWindow and "1" is
  // InGameplayBegining; anything else (an absent key too) is Off.
  enum class MiniGameMode { Off = 0, InMainWindow = 1, InGameplayBegining = 2 };

  static constexpr std::string_view kModeKey = "start_indicator_mode";

  ::Engine::Ref<::Game::Gameplay::HalfCircleStartIndicator> startIndicator;
  // The scene's value until the remote configuration decides.
  MiniGameMode mode = MiniGameMode::Off;

  MiniGameMode Mode() const { return mode; }
  // The remote "start_indicator_mode" text as a mode.
  static MiniGameMode ModeFromRemote(std::string_view text);
  ::Game::Gameplay::HalfCircleStartIndicator* StartIndicator() const { return startIndicator.Get(); }

 protected:
  // The needle stops listening; shown; the mode from the remote configuration now or when ready.
  void Init() override;
  void OnDestroy() override;

 private:
  void ApplyRemoteValues(const ::Velmora::Firebase::RemoteConfigTable& values);
  void OnMainWindowShown(::Utils::UI::Window& window);

  ::Engine::Connection mainWindowShown_;
  bool waitingForRemote_ = false;
};

}  // namespace Game::UI
