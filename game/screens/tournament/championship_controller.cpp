/*
 * Turns level changes into opening or calling off the championship bracket. Start looks up the
 * bracket if none was set and subscribes to the level; each config change then runs LevelReady,
 * which compares the level with active_ and acts only when the two differ. The same flag limits
 * the match-start sound to championship matches.
 */
#include "game/screens/tournament/championship_controller.h"

#include "engine/scene/scene_functions.h"
#include "game/duel/level/duel_level.h"
#include "game/foundation/sounds/sounds_controller.h"
#include "game/screens/main_menu/main_window.h"
#include "game/screens/seams/screens_level.h"
#include "game/screens/top_bar/bottom_view.h"
#include "game/screens/tournament/championship_window.h"

namespace Game::Screens {

void ChampionshipController::Start() {
  if (!bracket) bracket = ::Engine::FindObjectOfType<ChampionshipWindow>(true);
  if (auto* level = ::Game::Level::IDuelLevel::Instance()) {
    configChanged_ = level->ConfigChangedEvent().Connect([this](::Game::Level::LevelConfig&) { LevelReady(); });
    // A saved championship may already be the level made ready.
    if (level->IsConfigReady()) LevelReady();
  }
  if (auto* level = IScreensLevel::Instance()) {
    played_ = level->PlayedEvent().Connect([this] {
      if (!active_) return;
      if (auto* sounds = ::SoundsController::Instance()) sounds->Play(MatchStartSound);
    });
  }
}

void ChampionshipController::LevelReady() {
  auto* level = ::Game::Level::IDuelLevel::Instance();
  const bool special = level != nullptr && level->IsSpecialLevelNow();
  // A further config event during the championship finds active_ already set, so it neither hides
  // the menu again nor restarts the bracket's delay.
  if (special && !active_) {
    Enter();
  } else if (!special && active_) {
    active_ = false;
    // Without this, a wait still running would bring the bracket up over an ordinary level.
    if (auto* window = bracket.Get()) window->StopOpening();
  }
}

void ChampionshipController::Enter() {
  active_ = true;
  if (auto* menu = MainWindow::Instance()) menu->Hide();
  if (auto* bottom = BottomView::Instance()) bottom->Hide();
  if (auto* window = bracket.Get()) window->OpenAfterDelay(MainWindow::Instance());
}

}  // namespace Game::Screens
