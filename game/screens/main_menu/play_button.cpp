/*
 * Turns a press of the button on the same object into the start of a fight. The needle is stopped
 * first, then the match starts, then the menu gives way to the in-fight windows. Each window is
 * looked up at the press and skipped when it does not exist.
 */
#include "game/screens/main_menu/play_button.h"

#include "engine/ui/button.h"
#include "game/duel/hud/dynamic_objects_window.h"
#include "game/duel/hud/emoji_window.h"
#include "game/duel/hud/half_circle_start_indicator.h"
#include "game/duel/hud/start_mini_game_window.h"
#include "game/screens/main_menu/main_window.h"
#include "game/screens/seams/screens_level.h"

namespace Game::Screens {

void PlayButton::Awake() {
  if (auto* button = GetComponent<::Engine::Button>()) clicked_ = button->onClick.Connect([this] { Clicked(); });
}

void PlayButton::Clicked() {
  auto* miniGame = ::Game::UI::StartMiniGameWindow::Instance();
  // In other modes the needle is left running, as this press does not decide the mini-game.
  if (miniGame && miniGame->Mode() == ::Game::UI::StartMiniGameWindow::MiniGameMode::InMainWindow) {
    if (auto* needle = miniGame->StartIndicator()) needle->Stop();
  }
  auto* level = IScreensLevel::Instance();
  if (level) level->PlayMatch();
  if (auto* menu = MainWindow::Instance()) menu->Hide();
  if (level) {
    if (auto* booster = level->BoosterWindow()) booster->Show();
  }
  if (auto* emoji = ::Game::Level::EmojiWindow::Instance()) emoji->Show();
  if (auto* objects = ::Game::UI::DynamicObjectsWindow::Instance()) objects->Show();
}

}  // namespace Game::Screens
