#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/duel/match/reward_info.h"

namespace Game::Screens {

class SpecialArenaUnlockProgress;

// One card of the ladder as drawn: its place (1 at the top), its nickname as typed (a label never
// interprets markup in it), which picture it shows and its opacity.
struct LadderCard {
  std::string nickname;
  bool isPlayer = false;
  int place = 0;
  bool showsChampion = false;
  float opacity = 1.0f;
};

// The tournament ladder after a won match: the level's opponents stacked by place (the last
// opponent on top), the player's card just below the opponent it has beaten, then one climb of a
// place. Reaching place 1 raises the reached-top signal and flies a trophy into the special-arena
// bar; the way on stays hidden until the trophy lands.
class TournamentLadder {
 public:
  enum class Phase { Idle, Climbing, TrophyFlying, Done };

  float avansDuration = 0.6f;
  float trophyDuration = 1.0f;

  std::function<void()> playerReachedTop;
  SpecialArenaUnlockProgress* specialProgress = nullptr;

  // Rebuilds the ladder for a won match against opponent beatenIndex of these opponents.
  void Build(const std::vector<std::string>& opponentNicknames, int beatenIndex, const std::string& playerNickname);
  // The climb, then the trophy flight.
  void Step(float dt);
  // The content goes away; asks for a rating after a topped ladder from the second room on.
  void Deactivate(std::int32_t roomCounter, const std::function<void()>& attemptRating);

  // Cards from place 1 down.
  std::vector<LadderCard> Cards() const;
  int PlayerPlace() const { return playerPosition_ + 1; }
  bool ReachedFirstPlace() const { return reachedFirstPlace_; }
  bool GoNextShown() const { return goNextShown_; }
  bool WonTint() const { return wonTint_; }
  Phase CurrentPhase() const { return phase_; }

 private:
  void ClimbEnded();
  void TrophyLanded();

  std::vector<std::string> order_;  // nicknames from place 1 down, the player's included
  int playerPosition_ = 0;
  std::string playerNickname_;
  bool playerAtTop_ = false;
  bool reachedFirstPlace_ = false;
  bool goNextShown_ = false;
  bool wonTint_ = false;
  Phase phase_ = Phase::Idle;
  float elapsed_ = 0.0f;
};

// Which screen follows a completed match and the ladder window's continue control: a won match
// shows the ladder window (or the bracket on the championship level); a lost one goes straight to
// the result screen; closing the window opens the result screen with the stored reward, or the main
// menu when the bracket was shown before any match.
class LeaderBoardsFlow {
 public:
  std::function<void()> showWindow;
  std::function<void()> hideWindow;
  std::function<void(const ::Game::Car::RewardInfo&)> showResult;
  std::function<void()> showMainWindow;

  void Completed(const ::Game::Car::RewardInfo& info);
  void Close();
  void Restored();
  const std::optional<::Game::Car::RewardInfo>& StoredReward() const { return rewardInfo_; }

 private:
  std::optional<::Game::Car::RewardInfo> rewardInfo_;
};

}  // namespace Game::Screens
