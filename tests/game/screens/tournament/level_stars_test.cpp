/*
 * Checks the row of stars that shows which opponents of a level are beaten. FillStarRow turns the
 * list of beaten opponents into stars, and with its check switched on it reports a newly won star
 * and leaves it empty. LevelStars carries that star through the events after a fight: Completed
 * hides the row, Shown finds the star, OpponentChanged starts its flight and Step fills it on
 * landing. The flow tests call these events in that order, because each one builds on the state
 * left by the one before.
 */
#include "game/screens/tournament/level_stars.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Game::Screens::FillStarRow;
using Game::Screens::LevelStars;
using Game::Screens::StarItem;

// Indices come out in ascending star order, the reverse of the opponents' order. Hidden stars are
// skipped even if they hold the completed picture.
std::vector<int> Filled(const std::vector<StarItem>& stars) {
  std::vector<int> filled;
  for (std::size_t j = 0; j < stars.size(); ++j) {
    if (stars[j].enabled && stars[j].showsCompleted) filled.push_back(static_cast<int>(j));
  }
  return filled;
}

int Shown(const std::vector<StarItem>& stars) {
  int shown = 0;
  for (const auto& star : stars) shown += star.enabled ? 1 : 0;
  return shown;
}

// With n opponents there are n - 1 stars, and opponent i owns star n - 2 - i. For n = 5, opponent
// 0 has star 3, opponent 3 has star 0 and opponent 4 would get -1, so no star.
TEST(StarRow, OneStarPerOpponentButTheLastInReverseOrderAndNoneForAShortLevel) {
  struct Case {
    std::vector<bool> completed;
    int shown;
    std::vector<int> filled;
  };
  const Case cases[] = {
      // Opponents 0 and 1 won: stars 3 and 2 filled.
      {{true, true, false, false, false}, 4, {2, 3}},
      {{false, false, false, false, false}, 4, {}},
      {{true, true, true, true, false}, 4, {0, 1, 2, 3}},
      // The last opponent has no star.
      {{false, false, false, false, true}, 4, {}},
      {{true}, 0, {}},
      {{}, 0, {}},
  };
  for (const Case& c : cases) {
    // A row left over from a bigger level: stars beyond the level are hidden.
    std::vector<StarItem> stars(6, StarItem{true, true});
    // Without the check no star is singled out for a celebration, hence -1.
    EXPECT_EQ(FillStarRow(c.completed, false, stars), -1);
    EXPECT_EQ(Shown(stars), c.shown) << c.completed.size();
    if (c.shown > 0) EXPECT_EQ(Filled(stars), c.filled);
  }
  std::vector<StarItem> small(1);
  FillStarRow({false, false, false, false}, false, small);
  EXPECT_EQ(Shown(small), 3) << "the row grows to the level";
}

TEST(StarRow, TheCheckFindsTheWonStarStillShowingEmptyAndKeepsItEmptyForItsCelebration) {
  std::vector<StarItem> stars(4);
  // This first fill sets the baseline: the check compares the wins with the pictures the row
  // currently shows.
  FillStarRow({true, true, false, false, false}, false, stars);
  // Opponent 2 won since: its star (5 - 2 - 2 = 1) waits, keeping the empty picture.
  EXPECT_EQ(FillStarRow({true, true, true, false, false}, true, stars), 1);
  EXPECT_EQ(Filled(stars), (std::vector<int>{2, 3}));
  // Two new wins at once: the one of the lowest opponent number is celebrated, the other waits.
  std::vector<StarItem> fresh(4);
  FillStarRow({false, false, false, false, false}, false, fresh);
  // Opponents 0 and 1 own stars 3 and 2; opponent 0 comes first, so 5 - 2 - 0 = 3 is returned.
  EXPECT_EQ(FillStarRow({true, true, false, false, false}, true, fresh), 3);
}

class LevelStarsFlowTest : public ::testing::Test {
 protected:
  LevelStarsFlowTest() {
    // The hook returns the fixture's level as it is at the call, so a win marked later is seen at
    // the next refresh.
    stars.currentLevel = [this] { return level; };
    stars.showWindow = [this] { ++windowShown; };
    stars.showNextFightText = [this] { ++banners; };
    stars.ShowLevels(false);
    stars.Shown();
  }

  // Changes only the level data; the row learns of it when a later event refreshes it.
  void Win(int opponent) { level.opponentsCompleted[static_cast<std::size_t>(opponent)] = true; }

  LevelStars::Level level{{true, true, false, false, false}, false};
  LevelStars stars;
  int windowShown = 0;
  int banners = 0;
};

TEST_F(LevelStarsFlowTest, AWonFightHidesTheRowThenCelebratesItsStarWhenTheNextOpponentDrivesIn) {
  Win(2);
  stars.Completed(false, true);
  EXPECT_EQ(windowShown, 1);
  EXPECT_FALSE(stars.RowShown()) << "hidden during the result";
  stars.Shown();
  EXPECT_EQ(stars.JustUnlockedStar(), 1);
  // The star is known to be won but keeps its empty picture, because the flight is what fills it.
  EXPECT_FALSE(stars.stars[1].showsCompleted);

  stars.Continued(true);
  EXPECT_EQ(banners, 1) << "the next-fight banner after a win on an ordinary level";
  stars.OpponentChanged();
  EXPECT_TRUE(stars.RowShown());
  EXPECT_EQ(stars.CelebratedStar(), 1);
  stars.Step(0.5f);
  EXPECT_FALSE(stars.stars[1].showsCompleted) << "still flying";
  stars.Step(0.5f);
  EXPECT_TRUE(stars.stars[1].showsCompleted) << "filled when the star lands after 1 s";
  EXPECT_EQ(stars.CelebratedStar(), -1);
  EXPECT_EQ(stars.JustUnlockedStar(), -1);
}

TEST_F(LevelStarsFlowTest, ALostFightShowsTheRowAgainWithoutCelebrationOrBanner) {
  stars.Completed(false, false);
  stars.Shown();
  EXPECT_EQ(stars.JustUnlockedStar(), -1);
  // After a loss this call alone brings the row back; no OpponentChanged is needed.
  stars.Continued(false);
  EXPECT_TRUE(stars.RowShown());
  EXPECT_EQ(stars.CelebratedStar(), -1);
  EXPECT_EQ(banners, 0);
}

TEST_F(LevelStarsFlowTest, TheLastOpponentRefreshesTheRowWithTheCheckOnlyWhenTheLevelIsRestored) {
  Win(2);
  Win(3);
  Win(4);
  stars.Completed(true, true);
  EXPECT_EQ(windowShown, 0);
  stars.Restored();
  // Opponents 2 and 3 own stars 1 and 0, while opponent 4 is the last and has none. Opponent 2 is
  // the lowest, so its star 1 is reported.
  EXPECT_EQ(stars.JustUnlockedStar(), 1) << "stars 1 and 0 still empty; the lowest opponent's star waits";
  stars.Restored();  // a second restore without a new ending changes nothing
  EXPECT_EQ(stars.JustUnlockedStar(), 1);
}

TEST_F(LevelStarsFlowTest, TheChampionshipLevelNeverShowsTheRowAndOnlyForgetsAPendingCelebration) {
  Win(2);
  stars.Completed(false, true);
  stars.Shown();
  ASSERT_EQ(stars.JustUnlockedStar(), 1);
  // Set before ShowLevels so that the level hook and the argument agree.
  level.isChampionship = true;
  stars.ShowLevels(true);
  // The pending star belonged to the previous level and must not be celebrated on this one.
  EXPECT_EQ(stars.JustUnlockedStar(), -1);
  stars.MainWindowStartsShowing();
  EXPECT_FALSE(stars.RowShown());
  stars.Continued(true);
  EXPECT_EQ(banners, 0) << "no banner after a championship win";
}

}  // namespace
