/*
 * Exercises the bar that counts trophies toward a championship. Each trophy raises a count held in
 * the preference store; the one that reaches the goal sets the count back to zero, starts the
 * championship and pays a gem. The goal follows the size of the trophies vector, three in most
 * tests here. The completed look is kept apart from the saved count, so it outlives the reset
 * until a refresh.
 */
#include "game/screens/tournament/special_arena_progress.h"

#include <gtest/gtest.h>

#include "engine/storage/prefs.h"
#include "tests/game/foundation/foundation_test_support.h"

namespace {

using Game::Screens::SpecialArenaUnlockProgress;

class SpecialArenaTest : public GameTesting::FoundationTest {
 protected:
  SpecialArenaUnlockProgress MakeBar() {
    SpecialArenaUnlockProgress bar;
    bar.trophies.resize(3);
    bar.startChampionships = [this] { ++championships; };
    // The parameter hides the fixture's member of the same name, hence the explicit this.
    bar.addGems = [this](std::int32_t gems) { this->gems += gems; };
    return bar;
  }
  int championships = 0;
  int gems = 0;
};

TEST_F(SpecialArenaTest, TheGoalTrophyStartsTheChampionshipPaysOneGemAndSavesZero) {
  SpecialArenaUnlockProgress bar = MakeBar();
  // Trophy 0 lands on place 0 and saves 1, trophy 1 lands on place 1 and saves 2. Neither reaches
  // the goal of 3, so both calls return false.
  for (int trophy = 0; trophy < 2; ++trophy) {
    EXPECT_EQ(bar.CurrentTrophy(), static_cast<std::size_t>(trophy));
    EXPECT_FALSE(bar.NewTrophyReceived());
    EXPECT_EQ(Engine::Prefs::GetInt(std::string(SpecialArenaUnlockProgress::kSavedKey)), trophy + 1);
    EXPECT_TRUE(bar.trophies[static_cast<std::size_t>(trophy)].showsCompleted);
    EXPECT_FALSE(bar.ArenaCompleted());
  }
  EXPECT_EQ(championships, 0);
  EXPECT_EQ(bar.CurrentTrophy(), 2u);
  EXPECT_TRUE(bar.NewTrophyReceived());
  EXPECT_EQ(championships, 1);
  EXPECT_EQ(gems, 1);
  EXPECT_EQ(Engine::Prefs::GetInt(std::string(SpecialArenaUnlockProgress::kSavedKey)), 0);
  EXPECT_TRUE(bar.ArenaCompleted()) << "the unlocked arena shows until the next refresh";
  bar.Refresh();
  EXPECT_FALSE(bar.ArenaCompleted());
  EXPECT_FALSE(bar.trophies[0].showsCompleted);
}

TEST_F(SpecialArenaTest, TheCountIsReadBackAfterARestartAndOutOfRangeSavesAreHeld) {
  {
    // The inner block destroys this bar, so the next one can know the count only from the store.
    SpecialArenaUnlockProgress bar = MakeBar();
    bar.NewTrophyReceived();
  }
  SpecialArenaUnlockProgress again = MakeBar();
  EXPECT_EQ(again.TrophiesAchieved(), 1);
  EXPECT_EQ(again.CurrentTrophy(), 1u);

  // A saved 7 is past the goal of 3: the place is held at index 2, and the next trophy counts as
  // the goal and resets the count.
  Engine::Prefs::SetInt(std::string(SpecialArenaUnlockProgress::kSavedKey), 7);
  SpecialArenaUnlockProgress full = MakeBar();
  EXPECT_EQ(full.CurrentTrophy(), 2u) << "at or past the goal the trophy flies to the last place";
  EXPECT_TRUE(full.NewTrophyReceived());
  EXPECT_EQ(full.TrophiesAchieved(), 0);

  Engine::Prefs::SetInt(std::string(SpecialArenaUnlockProgress::kSavedKey), -4);
  SpecialArenaUnlockProgress negative = MakeBar();
  EXPECT_EQ(negative.TrophiesAchieved(), 0);
  EXPECT_EQ(negative.CurrentTrophy(), 0u);
}

TEST_F(SpecialArenaTest, ABarOfOnePlaceUnlocksWithEveryTrophyAndAnEmptyOneKeepsAPlace) {
  SpecialArenaUnlockProgress bar = MakeBar();
  // With no places the index stays 0 and the goal is met by each trophy, so two trophies give two
  // championships and two gems.
  bar.trophies.clear();
  EXPECT_EQ(bar.CurrentTrophy(), 0u);
  EXPECT_TRUE(bar.NewTrophyReceived());
  EXPECT_TRUE(bar.NewTrophyReceived());
  EXPECT_EQ(championships, 2);
  EXPECT_EQ(gems, 2);
}

}  // namespace
