#pragma once

#include <optional>
#include <utility>

#include "engine/core/event.h"
#include "game/duel/hud/booster_window.h"
#include "game/duel/hud/dynamic_objects_window.h"
#include "game/duel/hud/emoji_window.h"
#include "game/duel/level/level_facade.h"
#include "game/duel/level/level_state_machine.h"
#include "game/duel/match/reward_info.h"
#include "game/duel/match/versus_manager.h"
#include "game/duel/player/player_facade.h"

namespace GameTesting {

// Stands in for the screens between fights: it makes the calls the PLAY button, the result screen,
// the next-fight banner and the stage-completed screen make on the level, the match and the
// profile (the plain reward, no video). The test steps the world and calls Continue when the
// result screen would be left, and FinishBanner when the banner would hide.
class ScreensStandIn {
 public:
  enum class Next { None, Banner, StageCompleted, Restored };

  explicit ScreensStandIn(Game::Level::LevelFacade& level) : level_(level) {
    completed_ = level.VersusManager()->Completed.Connect([this](const Game::Car::RewardInfo& reward) {
      reward_ = reward;
      // The result screen puts the boost bar away on a win.
      if (auto* booster = Game::UI::BoosterWindow::Instance(); booster != nullptr && reward.isWon) booster->Hide();
    });
  }

  // PLAY: the match starts (no start mini-game window in these scenes, so it starts at once) and
  // the in-match windows the scene has come up: the boost bar, the emojis and the labels over the
  // cars.
  void Play() {
    level_.VersusManager()->Play();
    if (auto* booster = Game::UI::BoosterWindow::Instance()) booster->Show();
    if (auto* emojis = Game::Level::EmojiWindow::Instance()) emojis->Show();
    if (auto* labels = Game::UI::DynamicObjectsWindow::Instance()) labels->Show();
  }

  // The result screen was shown with this reward; empty while the match runs.
  const std::optional<Game::Car::RewardInfo>& Reward() const { return reward_; }

  // The result screen pays the plain reward and continues; what it leads to.
  Next Continue() {
    if (!reward_) return Next::None;
    const Game::Car::RewardInfo reward = *std::exchange(reward_, std::nullopt);
    auto* player = level_.Player();
    player->AddCash(reward.totalReward);
    auto* machine = level_.stateMachine();
    if (reward.isWon && (level_.IsLastOpponentOfMapNow() || !reward.newUnlockedCar.empty())) {
      // The stage-completed screen: the car won is the player's from now on, then its Go.
      if (!reward.newUnlockedCar.empty()) {
        player->AddCar(reward.newUnlockedCar);
        level_.ChangePlayerCar(reward.newUnlockedCar);
      }
      level_.Restore();
      return Next::StageCompleted;
    }
    if (reward.isWon && !level_.IsSpecialLevelNow()) {
      machine->ChangeOpponent();
      level_.ChangeToNextOpponent();
      return Next::Banner;
    }
    if (reward.isWon) {
      machine->Continue();
      level_.Restore();
      return Next::Restored;
    }
    level_.Restore();
    machine->Continue();
    return Next::Restored;
  }

  // The next-fight banner hid.
  void FinishBanner() { level_.Restore(); }

 private:
  Game::Level::LevelFacade& level_;
  std::optional<Game::Car::RewardInfo> reward_;
  Engine::Connection completed_;
};

}  // namespace GameTesting
