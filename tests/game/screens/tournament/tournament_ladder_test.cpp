/*
 * Drives the ladder on which the player's card climbs past the opponent just beaten, and the flow
 * that picks the window after a match. Build lays out the cards, Step moves the climb and, at the
 * top, the trophy's flight, and Deactivate closes the ladder. The trophy reaches the progress bar
 * only when its flight ends, so the tests stop the time before and after that point. The flow is
 * tested apart from the ladder, through a journal of its callbacks.
 */
#include "game/screens/tournament/tournament_ladder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/screens/tournament/special_arena_progress.h"
#include "tests/game/foundation/foundation_test_support.h"

namespace {

using Game::Screens::LadderCard;
using Game::Screens::LeaderBoardsFlow;
using Game::Screens::SpecialArenaUnlockProgress;
using Game::Screens::TournamentLadder;

// In the order they are beaten: the first stands at the bottom, the last on top.
const std::vector<std::string> kRoom = {"Ace", "Bolt", "Crank", "Dash", "Edge"};

// Returns a reference into the given vector, so a caller that passes a temporary must use the
// result within the same expression.
const LadderCard& PlayerCard(const std::vector<LadderCard>& cards) {
  for (const auto& card : cards) {
    if (card.isPlayer) return card;
  }
  throw std::logic_error("no player card");
}

class LadderTest : public GameTesting::FoundationTest {
 protected:
  LadderTest() {
    progress.trophies.resize(3);
    progress.addGems = [this](std::int32_t amount) { gems += amount; };
    ladder.specialProgress = &progress;
    ladder.playerReachedTop = [this] { ++reachedTop; };
  }
  // Steps a fixed frame until the ladder is done or the time runs out.
  void Run(float seconds) {
    // The loop goes by time alone. Summing 0.05 in floats is inexact and the number of frames may
    // be one off, so tests should leave a margin around the moments they check.
    for (float t = 0.0f; t < seconds; t += 0.05f) ladder.Step(0.05f);
  }

  // Declared before the ladder, which holds a pointer to it, and therefore destroyed after it.
  SpecialArenaUnlockProgress progress;
  TournamentLadder ladder;
  int reachedTop = 0;
  int gems = 0;
};

TEST_F(LadderTest, ThePlayerStartsBelowTheBeatenOpponentAndClimbsOnePlaceDimmingEveryoneBelow) {
  const int n = static_cast<int>(kRoom.size());
  // Stops short of the last opponent, because beating that one leads to the top and the trophy.
  for (int i = 0; i < n - 1; ++i) {
    ladder.Build(kRoom, i, "<b>me</b>");
    auto cards = ladder.Cards();
    ASSERT_EQ(cards.size(), kRoom.size() + 1);
    // With five opponents and i = 1 the player starts on place 5, right below Bolt on 4. After the
    // climb they have traded places.
    EXPECT_EQ(PlayerCard(cards).place, n - i + 1) << i;
    EXPECT_EQ(PlayerCard(cards).nickname, "<b>me</b>") << "shown as typed";
    EXPECT_EQ(cards[0].nickname, "Edge") << "the last opponent on top";
    EXPECT_TRUE(ladder.GoNextShown()) << "the way on shows at once below first place";
    Run(1.0f);
    cards = ladder.Cards();
    EXPECT_EQ(PlayerCard(cards).place, n - i) << i;
    for (const auto& card : cards) {
      // The address difference is the card's index, so this also checks that cards come sorted
      // from the top place down.
      EXPECT_EQ(card.place, &card - cards.data() + 1);
      EXPECT_EQ(card.showsChampion, card.place == 1);
      if (card.isPlayer) continue;
      // Opponent k stands on place n - k + (1 when below the player); i and everyone below are dimmed.
      const int opponent = static_cast<int>(std::find(kRoom.begin(), kRoom.end(), card.nickname) - kRoom.begin());
      EXPECT_FLOAT_EQ(card.opacity, opponent <= i ? 0.5f : 1.0f) << card.nickname;
    }
  }
  EXPECT_EQ(reachedTop, 0);
  EXPECT_EQ(progress.TrophiesAchieved(), 0);
}

TEST_F(LadderTest, BeatingTheLastOpponentTopsTheLadderThenTheTrophyLandsBeforeTheWayOnShows) {
  ladder.Build(kRoom, 4, "me");
  EXPECT_EQ(PlayerCard(ladder.Cards()).place, 2);
  // Already true before the climb: it tells where the player will end, while the way on waits for
  // the trophy.
  EXPECT_TRUE(ladder.ReachedFirstPlace());
  EXPECT_FALSE(ladder.GoNextShown());
  ladder.Step(0.1f);
  EXPECT_EQ(reachedTop, 0) << "only once the climb ends";
  // Together with the step above this is about 0.7 seconds, enough to end the climb but not the
  // flight.
  Run(0.6f);
  EXPECT_EQ(PlayerCard(ladder.Cards()).place, 1);
  EXPECT_FALSE(PlayerCard(ladder.Cards()).showsChampion) << "the trophy leaves from the player's card";
  EXPECT_EQ(reachedTop, 1);
  EXPECT_TRUE(ladder.WonTint());
  EXPECT_EQ(ladder.CurrentPhase(), TournamentLadder::Phase::TrophyFlying);
  EXPECT_FALSE(ladder.GoNextShown());
  EXPECT_EQ(progress.TrophiesAchieved(), 0);
  Run(1.1f);
  EXPECT_TRUE(ladder.GoNextShown());
  EXPECT_EQ(progress.TrophiesAchieved(), 1);
  EXPECT_EQ(reachedTop, 1);
}

TEST_F(LadderTest, WithoutATrophyPlaceTheWayOnShowsAtOnceAndLeavingMidFlightLosesTheTrophy) {
  ladder.specialProgress = nullptr;
  ladder.Build(kRoom, 4, "me");
  Run(0.7f);
  EXPECT_TRUE(ladder.GoNextShown());

  ladder.specialProgress = &progress;
  ladder.Build(kRoom, 4, "me");
  Run(0.7f);
  ASSERT_EQ(ladder.CurrentPhase(), TournamentLadder::Phase::TrophyFlying);
  // Room 1 does not ask for a rating, so the empty callback is not needed. The two seconds stepped
  // afterwards would have landed the trophy had the flight gone on.
  ladder.Deactivate(1, {});
  Run(2.0f);
  EXPECT_EQ(progress.TrophiesAchieved(), 0);
}

TEST_F(LadderTest, ARatingIsAskedWhenATopLadderClosesFromTheSecondRoomOn) {
  struct Case {
    int beaten;
    int room;
    int asked;
  };
  // Both conditions are needed: the first row tops the ladder in room 1, the last is in room 2 but
  // stays below the top.
  const Case cases[] = {{4, 1, 0}, {4, 2, 1}, {4, 9, 1}, {3, 2, 0}};
  for (const Case& c : cases) {
    int asked = 0;
    ladder.Build(kRoom, c.beaten, "me");
    Run(2.0f);
    ladder.Deactivate(c.room, [&] { ++asked; });
    EXPECT_EQ(asked, c.asked) << c.beaten << " room " << c.room;
    EXPECT_FALSE(ladder.WonTint());
  }
}

TEST(LeaderBoardsFlow, ALostMatchGoesStraightToTheResultAndClosingShowsTheStoredResultOrTheMenu) {
  LeaderBoardsFlow flow;
  std::vector<std::string> calls;
  // Kept beside the journal to show which reward was handed on; the cash amounts 17 and 90 tell
  // the two matches apart.
  std::vector<Game::Car::RewardInfo> results;
  flow.showWindow = [&] { calls.push_back("show"); };
  flow.hideWindow = [&] { calls.push_back("hide"); };
  flow.showResult = [&](const Game::Car::RewardInfo& info) {
    calls.push_back("result");
    results.push_back(info);
  };
  flow.showMainWindow = [&] { calls.push_back("menu"); };

  Game::Car::RewardInfo lost;
  lost.matchCash = 17;
  flow.Completed(lost);
  EXPECT_EQ(calls, (std::vector<std::string>{"result"}));
  EXPECT_EQ(results.back().matchCash, 17);

  calls.clear();
  Game::Car::RewardInfo won;
  won.isWon = true;
  won.matchCash = 90;
  flow.Completed(won);
  EXPECT_EQ(calls, (std::vector<std::string>{"show"}));
  flow.Close();
  EXPECT_EQ(calls, (std::vector<std::string>{"show", "hide", "result"}));
  EXPECT_EQ(results.back().matchCash, 90);

  // After a restore (the bracket shown before a championship's first match) the menu comes back.
  calls.clear();
  // The won reward was stored for the previous close. Restoring must drop it, or this close would
  // show that result again instead of the menu.
  flow.Restored();
  EXPECT_FALSE(flow.StoredReward());
  flow.Close();
  EXPECT_EQ(calls, (std::vector<std::string>{"hide", "hide", "menu"}));
}

}  // namespace
