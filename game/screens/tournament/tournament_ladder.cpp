/*
 * Runs the ladder animation after a won match and decides which screen follows. Build sets the
 * order and starts the climb, then Step drives it by elapsed time: one swap halfway, then either
 * the end or, at the top, a trophy flight when a special-arena bar is attached. LeaderBoardsFlow
 * works separately, holding the last reward so that closing the window knows where to go.
 */
#include "game/screens/tournament/tournament_ladder.h"

#include <algorithm>

#include "game/screens/tournament/special_arena_progress.h"

namespace Game::Screens {

void TournamentLadder::Build(const std::vector<std::string>& opponentNicknames, int beatenIndex,
                             const std::string& playerNickname) {
  if (specialProgress) specialProgress->Refresh();
  const int n = static_cast<int>(opponentNicknames.size());
  order_.assign(opponentNicknames.rbegin(), opponentNicknames.rend());
  beatenIndex = std::clamp(beatenIndex, 0, std::max(n - 1, 0));
  reachedFirstPlace_ = beatenIndex >= n - 1;
  playerNickname_ = playerNickname;
  // With opponents A, B, C and beatenIndex 1, the order is C, B, A and the position is 3 - 1 = 2,
  // giving C, B, player, A; the climb then makes it C, player, B, A. With no opponents the player
  // stands alone at position 0.
  playerPosition_ = std::max(n - beatenIndex, 0);
  order_.insert(order_.begin() + playerPosition_, playerNickname);
  playerAtTop_ = false;
  wonTint_ = false;
  goNextShown_ = !reachedFirstPlace_;
  phase_ = Phase::Climbing;
  elapsed_ = 0.0f;
}

void TournamentLadder::Step(float dt) {
  if (phase_ == Phase::Idle || phase_ == Phase::Done) return;
  const float before = elapsed_;
  elapsed_ += dt;
  if (phase_ == Phase::Climbing) {
    // The card changes places halfway, when it has grown and starts to settle.
    const float half = avansDuration / 2.0f;
    // Comparing the time before and after the step makes the swap happen once, even when one long
    // step covers the whole climb: it still swaps before ClimbEnded reads the position.
    if (before < half && elapsed_ >= half && playerPosition_ > 0) {
      std::swap(order_[static_cast<std::size_t>(playerPosition_)], order_[static_cast<std::size_t>(playerPosition_ - 1)]);
      --playerPosition_;
    }
    if (elapsed_ >= avansDuration) ClimbEnded();
  } else if (phase_ == Phase::TrophyFlying && elapsed_ >= trophyDuration) {
    TrophyLanded();
  }
}

void TournamentLadder::ClimbEnded() {
  phase_ = Phase::Done;
  // Below the top, Build has already shown the way on, so nothing more is needed.
  if (playerPosition_ > 0) return;
  playerAtTop_ = true;
  if (playerReachedTop) playerReachedTop();
  wonTint_ = true;
  if (specialProgress == nullptr) {
    goNextShown_ = true;
    return;
  }
  phase_ = Phase::TrophyFlying;
  // The flight is timed from zero; time left over from the climb is dropped.
  elapsed_ = 0.0f;
}

void TournamentLadder::TrophyLanded() {
  phase_ = Phase::Done;
  // The trophy counts only once it has landed: quitting during the flight loses it.
  if (specialProgress) specialProgress->NewTrophyReceived();
  goNextShown_ = true;
}

void TournamentLadder::Deactivate(std::int32_t roomCounter, const std::function<void()>& attemptRating) {
  wonTint_ = false;
  // Ending the phase here keeps a later Step from landing the trophy, so it is not counted.
  if (phase_ == Phase::TrophyFlying) phase_ = Phase::Done;
  if (reachedFirstPlace_ && roomCounter > 1 && attemptRating) attemptRating();
}

std::vector<LadderCard> TournamentLadder::Cards() const {
  std::vector<LadderCard> cards;
  for (std::size_t i = 0; i < order_.size(); ++i) {
    const int position = static_cast<int>(i);
    LadderCard card;
    card.isPlayer = position == playerPosition_;
    card.nickname = order_[i];
    card.place = position + 1;
    // The player's card stops refreshing once on top, its champion picture hidden for the trophy.
    card.showsChampion = position == 0 && !(card.isPlayer && playerAtTop_);
    card.opacity = !card.isPlayer && playerPosition_ < position ? 0.5f : 1.0f;
    cards.push_back(std::move(card));
  }
  return cards;
}

void LeaderBoardsFlow::Completed(const ::Game::Car::RewardInfo& info) {
  rewardInfo_ = info;
  if (info.isWon) {
    if (showWindow) showWindow();
  } else if (showResult) {
    showResult(info);
  }
}

void LeaderBoardsFlow::Close() {
  if (hideWindow) hideWindow();
  // The reward is kept after closing, so closing again shows the same result until Restored clears
  // it.
  if (rewardInfo_) {
    if (showResult) showResult(*rewardInfo_);
  } else if (showMainWindow) {
    showMainWindow();
  }
}

void LeaderBoardsFlow::Restored() {
  rewardInfo_.reset();
  if (hideWindow) hideWindow();
}

}  // namespace Game::Screens
