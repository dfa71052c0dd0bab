#include "game/screens/result/result_route.h"

#include "game/duel/level/duel_level.h"
#include "game/duel/match/reward_info.h"
#include "game/duel/match/versus_manager.h"
#include "game/screens/main_menu/main_window.h"
#include "game/screens/result/complete_window.h"

namespace Game::Screens {

void ResultRoute::Start() {
  auto* level = ::Game::Level::IDuelLevel::Instance();
  if (level == nullptr) return;
  if (auto* match = level->VersusManager()) {
    completed_ = match->Completed.Connect([this](const ::Game::Car::RewardInfo& reward) { OnCompleted(reward); });
  }
  restored_ = level->RestoredEvent().Connect([this] { flow.Restored(); });
  if (!flow.showResult) {
    flow.showResult = [](const ::Game::Car::RewardInfo& reward) {
      if (auto* result = CompleteWindow::Instance()) result->ShowWindow(reward);
    };
  }
  if (!flow.showMainWindow) {
    flow.showMainWindow = [] {
      if (auto* menu = MainWindow::Instance()) menu->Show();
    };
  }
  if (auto* result = CompleteWindow::Instance()) {
    continued_ = result->Continued.Connect([this](const ::Game::Car::RewardInfo& reward) { OnContinued(reward); });
  }
}

void ResultRoute::OnCompleted(const ::Game::Car::RewardInfo& reward) {
  flow.Completed(reward);
  // No ladder to close: the result follows at once, as closing it would bring it.
  if (reward.isWon && !flow.showWindow) flow.Close();
}

void ResultRoute::OnContinued(const ::Game::Car::RewardInfo& reward) {
  if (!reward.isWon || nextFightShownElsewhere) return;
  auto* level = ::Game::Level::IDuelLevel::Instance();
  // The championship level and a lost fight were restored by the result screen itself.
  if (level == nullptr || level->IsSpecialLevelNow()) return;
  StartRoutine(RestoreForNextFight());
}

::Engine::Routine ResultRoute::RestoreForNextFight() {
  co_await ::Engine::WaitSeconds{nextFightSeconds};
  if (auto* level = ::Game::Level::IDuelLevel::Instance()) level->Restore();
}

}  // namespace Game::Screens
