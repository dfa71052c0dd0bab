#pragma once

#include <functional>
#include <vector>

namespace Game::Level {
class LevelConfig;
}

namespace Game::Screens {

// One star of the stage row (also a trophy place of the special-arena bar): shown or hidden, and
// which picture it shows. The pictures persist between refreshes: the celebration is found by
// comparing them with the level's progress.
struct StarItem {
  bool enabled = false;
  bool showsCompleted = false;
};

// The stage row: one star per opponent but the last, star j for opponent n - 2 - j. With check, a
// won opponent whose star still shows the empty picture keeps it and is returned as the star waiting
// for its celebration (the last such star in row order); -1 when none. Fewer than two opponents
// leave every star hidden. The row grows to n - 1 stars when it holds fewer.
int FillStarRow(const std::vector<bool>& opponentsCompleted, bool check, std::vector<StarItem>& stars);

// The stage progress window's reactions to the level and the match, without its drawing: which
// stars show, when the row is on screen and when a celebration star flies.
class LevelStars {
 public:
  struct Level {
    // Completion of each opponent of the current level, in order.
    std::vector<bool> opponentsCompleted;
    bool isChampionship = false;
  };

  // Flight time of the celebration star, seconds.
  float completedStarDuration = 1.0f;

  // Reads the level now played (the scene's level facade; a test's own).
  std::function<Level()> currentLevel;
  // The window's own show and hide, and the next-fight banner (each may be empty).
  std::function<void()> showWindow;
  std::function<void()> showNextFightText;

  std::vector<StarItem> stars;

  void ShowLevels(bool check);
  void ShowLevelStars(bool rowAllowed);

  // The match ended; isLastOpponent: the fight was against the level's last opponent.
  void Completed(bool isLastOpponent, bool isWon);
  void Shown();
  void Restored();
  void Continued(bool isWon);
  void OpponentChanged() { ShowLevelStars(true); }
  void MainWindowStartsShowing() { ShowLevelStars(true); }
  // Lands the celebration star when its flight is over.
  void Step(float dt);

  bool RowShown() const { return rowShown_; }
  int JustUnlockedStar() const { return justUnlocked_; }
  // The star the celebration flies to, -1 while none flies.
  int CelebratedStar() const { return celebrating_; }

 private:
  Level Current() const;

  int justUnlocked_ = -1;
  int celebrating_ = -1;
  float flight_ = 0.0f;
  bool rowShown_ = false;
  bool isLevelShowed_ = false;
  bool showAnimationOnNextShow_ = false;
  bool refreshOnRestore_ = false;
};

}  // namespace Game::Screens
