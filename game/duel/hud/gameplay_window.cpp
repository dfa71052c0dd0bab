#include "game/duel/hud/gameplay_window.h"

#include "game/duel/level/duel_level.h"
#include "game/duel/match/versus_manager.h"

namespace Game::UI {

void GameplayWindow::Init() {
  auto* level = ::Game::Level::IDuelLevel::Instance();
  auto* versus = level != nullptr ? level->VersusManager() : nullptr;
  if (versus != nullptr)
    completed_ = versus->Completed.Connect(::Engine::Bind(this, &GameplayWindow::OnMatchCompleted));
}

void GameplayWindow::OnMatchCompleted(const Car::RewardInfo&) { Hide(); }

void GameplayWindow::Skip() {
  Hide();
  auto* level = ::Game::Level::IDuelLevel::Instance();
  if (level == nullptr) return;
  auto* versus = level->VersusManager();
  if (versus != nullptr && versus->IsPlayerWon()) {
    versus->CompleteLevel();
  } else {
    // A lost (or unfinished) fight is played again; the level records it as failed first.
    level->Restore();
  }
}

}  // namespace Game::UI
