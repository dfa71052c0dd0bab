/*
 * Carries a match from the level's completion event to the result screen and from there to the
 * next fight. Start finds the windows, fills in the callbacks of their flows and connects the
 * events. OnCompleted then picks one flow for each finished match, and that flow opens the result
 * through its showResult callback. When the result screen raises Continued, OnContinued may start
 * the delayed restore.
 */
#include "game/screens/result/result_route.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/scene_functions.h"
#include "game/duel/level/duel_level.h"
#include "game/duel/level/level_config.h"
#include "game/duel/player/player_facade.h"
#include "game/duel/match/reward_info.h"
#include "game/duel/match/versus_manager.h"
#include "game/screens/main_menu/main_window.h"
#include "game/screens/result/complete_window.h"
#include "game/screens/tournament/championship_window.h"
#include "game/screens/tournament/leader_boards_window.h"

namespace Game::Screens {

// Chosen anew on each call, because the level can change between matches. On the championship
// level without a bracket window it falls back to the ladder's flow, or to the route's own.
LeaderBoardsFlow& ResultRoute::Flow() {
  auto* level = ::Game::Level::IDuelLevel::Instance();
  if (auto* bracket = bracketWindow_.Get(); bracket != nullptr && level != nullptr && level->IsSpecialLevelNow()) {
    return bracket->flow;
  }
  auto* window = ladderWindow_.Get();
  return window != nullptr ? window->flow : flow;
}

void ResultRoute::Start() {
  auto* level = ::Game::Level::IDuelLevel::Instance();
  // Without a level nothing below is connected, the result screen's Continued included.
  if (level == nullptr) return;
  ladderWindow_ = ::Engine::FindObjectOfType<LeaderBoardsWindow>(true);
  bracketWindow_ = ::Engine::FindObjectOfType<ChampionshipWindow>(true);
  if (auto* match = level->VersusManager()) {
    completed_ = match->Completed.Connect([this](const ::Game::Car::RewardInfo& reward) { OnCompleted(reward); });
  }
  // A restore ends whichever window a match went through.
  restored_ = level->RestoredEvent().Connect([this] {
    for (auto* route : Flows()) route->Restored();
  });
  for (auto* route : Flows()) {
    // Only empty callbacks are filled, so one set earlier by other code stays. Both lambdas look
    // their window up when called, so it may be created after this point.
    if (!route->showResult) {
      route->showResult = [](const ::Game::Car::RewardInfo& reward) {
        if (auto* result = CompleteWindow::Instance()) result->ShowWindow(reward);
      };
    }
    if (!route->showMainWindow) {
      route->showMainWindow = [] {
        if (auto* menu = MainWindow::Instance()) menu->Show();
      };
    }
  }
  if (auto* result = CompleteWindow::Instance()) {
    continued_ = result->Continued.Connect([this](const ::Game::Car::RewardInfo& reward) { OnContinued(reward); });
  }
}

std::vector<LeaderBoardsFlow*> ResultRoute::Flows() {
  std::vector<LeaderBoardsFlow*> flows;
  if (auto* window = ladderWindow_.Get()) {
    flows.push_back(&window->flow);
  } else {
    flows.push_back(&flow);
  }
  if (auto* bracket = bracketWindow_.Get()) flows.push_back(&bracket->flow);
  return flows;
}

void ResultRoute::OnCompleted(const ::Game::Car::RewardInfo& reward) {
  auto& route = Flow();
  // The bracket builds itself when it is shown.
  if (auto* bracket = bracketWindow_.Get(); bracket != nullptr && &route == &bracket->flow) {
    route.Completed(reward);
    return;
  }
  // A lost match skips BuildLadder through the short circuit, so the ladder keeps its former
  // content.
  if (reward.isWon && !BuildLadder()) {
    // No ladder to close: the result follows at once, as closing it would bring it.
    const auto showWindow = std::exchange(route.showWindow, nullptr);
    route.Completed(reward);
    route.Close();
    route.showWindow = showWindow;
    return;
  }
  route.Completed(reward);
}

bool ResultRoute::BuildLadder() {
  auto* window = ladderWindow_.Get();
  auto* level = ::Game::Level::IDuelLevel::Instance();
  // All checks come before Build, so a false return leaves the ladder untouched.
  if (window == nullptr || level == nullptr || level->IsSpecialLevelNow()) return false;
  auto* config = level->CurrentConfig();
  auto* player = level->Player();
  if (config == nullptr || player == nullptr || config->opponents.empty()) return false;
  std::vector<std::string> nicknames;
  for (const auto& opponent : config->opponents) nicknames.push_back(opponent.nickName());
  window->ladder.Build(nicknames, level->CurrentOpponentIndex(), player->nickname());
  return true;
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
  // The level is fetched again because it may have gone during the wait.
  if (auto* level = ::Game::Level::IDuelLevel::Instance()) level->Restore();
}

}  // namespace Game::Screens
