/*
 * Decides which stage stars show as won and times the celebration of a new one. ShowLevels
 * compares the stars' pictures with the level's progress and remembers a new win in justUnlocked_;
 * ShowLevelStars starts its flight once the row may show, and Step fills the star on landing.
 */
#include "game/screens/tournament/level_stars.h"

namespace Game::Screens {

int FillStarRow(const std::vector<bool>& opponentsCompleted, bool check, std::vector<StarItem>& stars) {
  for (auto& star : stars) star.enabled = false;
  const int n = static_cast<int>(opponentsCompleted.size());
  if (n < 2) return -1;
  if (static_cast<int>(stars.size()) < n - 1) stars.resize(static_cast<std::size_t>(n - 1));
  int justUnlocked = -1;
  for (int j = 0; j <= n - 2; ++j) {
    StarItem& star = stars[static_cast<std::size_t>(j)];
    star.enabled = true;
    // With four opponents, stars 0, 1 and 2 stand for opponents 2, 1 and 0; opponent 3, the last,
    // has no star.
    if (!opponentsCompleted[static_cast<std::size_t>(n - 2 - j)]) {
      star.showsCompleted = false;
    } else if (check && !star.showsCompleted) {
      // The picture stays empty until Step lands the flight.
      justUnlocked = j;
    } else {
      star.showsCompleted = true;
    }
  }
  return justUnlocked;
}

LevelStars::Level LevelStars::Current() const { return currentLevel ? currentLevel() : Level{}; }

void LevelStars::ShowLevels(bool check) {
  const Level level = Current();
  if (level.isChampionship) {
    justUnlocked_ = -1;
    return;
  }
  justUnlocked_ = FillStarRow(level.opponentsCompleted, check, stars);
}

void LevelStars::ShowLevelStars(bool rowAllowed) {
  if (Current().isChampionship) rowAllowed = false;
  rowShown_ = rowAllowed;
  // Returning here leaves justUnlocked_ waiting for the next time the row is allowed.
  if (!rowAllowed) return;
  celebrating_ = -1;
  if (justUnlocked_ < 0) return;
  celebrating_ = justUnlocked_;
  flight_ = 0.0f;
}

void LevelStars::Step(float dt) {
  if (celebrating_ < 0) return;
  flight_ += dt;
  if (flight_ < completedStarDuration) return;
  if (celebrating_ < static_cast<int>(stars.size())) stars[static_cast<std::size_t>(celebrating_)].showsCompleted = true;
  celebrating_ = -1;
  justUnlocked_ = -1;
}

void LevelStars::Completed(bool isLastOpponent, bool isWon) {
  if (isLastOpponent) {
    refreshOnRestore_ = true;
    return;
  }
  showAnimationOnNextShow_ = isWon;
  if (showWindow) showWindow();
  ShowLevelStars(false);
}

void LevelStars::Shown() {
  if (!isLevelShowed_) {
    // The first showing fills stars already won without celebrating them; only later wins can then
    // stand out in a checked pass.
    ShowLevels(false);
    isLevelShowed_ = true;
  }
  if (showAnimationOnNextShow_) {
    ShowLevels(true);
    showAnimationOnNextShow_ = false;
  }
}

void LevelStars::Restored() {
  if (!refreshOnRestore_) return;
  ShowLevels(true);
  refreshOnRestore_ = false;
}

void LevelStars::Continued(bool isWon) {
  if (!isWon) {
    ShowLevelStars(true);
  } else if (!Current().isChampionship && showNextFightText) {
    showNextFightText();
  }
}

}  // namespace Game::Screens
