/*
 * Plays championships on the bracket board and checks where the cards end up. A table is generated
 * with the player on a chosen seat, then PlayerWonMatch followed by Activate carries the winners
 * one round further, from eight quarter-final places through the semi-finals and the final to the
 * win view. The board keeps its cards and a generated flag in Engine::Prefs, so a second board in
 * the same test either restores the first one's table or, after a finished championship, draws a
 * new one.
 */
#include "game/screens/tournament/championship_board.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/storage/prefs.h"
#include "tests/game/foundation/foundation_test_support.h"

namespace {

using Game::Screens::ChampionshipBoard;

// The order is that of the rounds: each entry is named after the round in which the player meets
// that opponent.
const std::vector<std::string> kOpponents = {"Quarter", "Semi", "Final"};

class BracketTest : public GameTesting::FoundationTest {
 protected:
  // The counter lives in the fixture, so nicknames keep differing across the boards of one test.
  // The returned function captures the fixture and must not outlive it.
  std::function<std::string()> Fillers() {
    return [this] { return "Filler" + std::to_string(fillers++); };
  }
  // The seat of the card with that nickname on the quarter-final places, -1 when none.
  static int SeatOf(const ChampionshipBoard& board, const std::string& nick) {
    for (int place = 0; place < ChampionshipBoard::kSeats; ++place) {
      const int card = board.CardInPlace(place);
      if (card >= 0 && board.Cards()[static_cast<std::size_t>(card)].nickName == nick) return place;
    }
    return -1;
  }
  // An empty string stands for an empty place, so two boards can be compared place by place.
  static std::string NickIn(const ChampionshipBoard& board, int place) {
    const int card = board.CardInPlace(place);
    return card < 0 ? "" : board.Cards()[static_cast<std::size_t>(card)].nickName;
  }
  // A board generated with the player on seat p (the first seed that draws it).
  void GenerateWithPlayerAt(ChampionshipBoard& board, int p) {
    // Relies on GenerateTable drawing the player's seat first and from the same range: the probe
    // makes that draw on a throwaway generator, then a fresh one with the same seed repeats it.
    // Another draw placed ahead of the seat would break this helper. The loop has no upper bound
    // and ends only when a seed fits.
    for (int seed = 0;; ++seed) {
      Engine::Random::Generator probe(seed);
      if (probe.Range(0, ChampionshipBoard::kSeats) != p) continue;
      Engine::Random::Generator generator(seed);
      board.GenerateTable(kOpponents, "me", Fillers(), generator);
      return;
    }
  }
  // The bracket's window opening after a won championship match.
  static void WinAndShow(ChampionshipBoard& board, bool final = false) {
    // The win has to be reported before Activate, because showing the board without a new win
    // moves no card. An empty filler source is enough here since the table already exists.
    board.PlayerWonMatch();
    board.Activate(final, kOpponents, "me", {});
  }

  int fillers = 0;
};

TEST_F(BracketTest, EverySeatOfThePlayerPutsTheThreeOpponentsWhereTheyMeetItRoundByRound) {
  for (int p = 0; p < ChampionshipBoard::kSeats; ++p) {
    ChampionshipBoard board;
    GenerateWithPlayerAt(board, p);
    EXPECT_EQ(SeatOf(board, "me"), p);
    // Flipping the lowest bit gives the other seat of the pair: 4 ^ 1 is 5 and 5 ^ 1 is 4.
    EXPECT_EQ(SeatOf(board, "Quarter"), p ^ 1) << p;
    const int semi = SeatOf(board, "Semi");
    // First seat of the neighbouring pair in the same half, whose winner the player meets next.
    // For p = 5 it is 6, so the semi-final opponent may sit on 6 or 7.
    const int pairStart = p < 2 ? 2 : p < 4 ? 0 : p < 6 ? 6 : 4;
    EXPECT_GE(semi, pairStart) << p;
    EXPECT_LT(semi, pairStart + 2) << p;
    const int final = SeatOf(board, "Final");
    EXPECT_EQ(final / 4, p < 4 ? 1 : 0) << p;
    std::set<std::string> nicks;
    int players = 0, opponents = 0;
    for (const auto& card : board.Cards()) {
      nicks.insert(card.nickName);
      players += card.isPlayer;
      opponents += card.isOpponent;
    }
    // One player, three opponents and four numbered fillers make eight different nicknames; a card
    // dealt twice would lower the count.
    EXPECT_EQ(nicks.size(), 8u) << "every seat holds one card";
    EXPECT_EQ(players, 1);
    EXPECT_EQ(opponents, 3);
    EXPECT_TRUE(board.TableGenerated());
    EXPECT_EQ(Engine::Prefs::GetInt(std::string(ChampionshipBoard::kTableGeneratedKey)), 1);
  }
}

TEST_F(BracketTest, WinnersMoveOnOneMatchPerWonMatchAndThePlayerMeetsTheOpponentsInOrder) {
  ChampionshipBoard board;
  GenerateWithPlayerAt(board, 5);
  board.randomValue = [] { return 0.9f; };  // fillers: slot A goes on

  WinAndShow(board);
  // Matches 0 to 3 are the quarter-finals, dimmed once played; 4 and 5 are the semi-finals and 6
  // is the final.
  for (int m = 0; m < 4; ++m) EXPECT_FLOAT_EQ(board.MatchOpacity(m), ChampionshipBoard::kInActiveAlpha) << m;
  for (int m = 4; m < 6; ++m) {
    EXPECT_GE(board.CardInPlace(board.Matches()[m].slotA), 0) << m;
    EXPECT_GE(board.CardInPlace(board.Matches()[m].slotB), 0) << m;
    EXPECT_FLOAT_EQ(board.MatchOpacity(m), 1.0f);
  }
  const auto& semi = board.Matches()[5];  // seats 4..7
  // Seat 5 belongs to match 2 and Semi sits in match 3; both feed match 5. A set is used so that
  // the slot each card takes does not matter.
  std::set<std::string> semiCards{NickIn(board, semi.slotA), NickIn(board, semi.slotB)};
  EXPECT_EQ(semiCards, (std::set<std::string>{"me", "Semi"}));
  // The backward walk reaches the second quarter-final of a pair first: its winner takes slot B.
  for (const int m : {0, 1}) {
    const int a = board.CardInPlace(board.Matches()[m].slotA);
    const int b = board.CardInPlace(board.Matches()[m].slotB);
    // Unequal emptiness flags mean exactly one empty slot: the winner's card has moved on and the
    // loser's remains.
    ASSERT_NE(a < 0, b < 0) << "one card stays behind in match " << m;
  }

  WinAndShow(board);
  const auto& final = board.Matches()[6];
  EXPECT_EQ((std::set<std::string>{NickIn(board, final.slotA), NickIn(board, final.slotB)}),
            (std::set<std::string>{"me", "Final"}));
  // Showing again without a won match advances nobody.
  board.Activate(false, kOpponents, "me", {});
  // Each empty() counts as 0 or 1, so a sum of 0 means both places of the final are still
  // occupied.
  EXPECT_EQ(NickIn(board, 12).empty() + NickIn(board, 13).empty(), 0);
}

TEST_F(BracketTest, AMatchOfFillersIsDecidedByChanceAndAnOpponentAlwaysBeatsAFiller) {
  for (const float value : {0.9f, 0.1f}) {
    ChampionshipBoard board;
    GenerateWithPlayerAt(board, 0);  // seats 0,1 player and quarter; 2,3 semi and a filler
    board.randomValue = [value] { return value; };
    // Seats 4..7 hold the final's opponent and three fillers: one of their matches is all fillers.
    const int fillersMatch = SeatOf(board, "Final") < 6 ? 3 : 2;
    // Read before the win, because a winner's card leaves its quarter-final place. Match m holds
    // seats 2m and 2m + 1: with Final on seat 4 the all-filler match is 3, on seats 6 and 7.
    const std::string fillerA = NickIn(board, 2 * fillersMatch), fillerB = NickIn(board, 2 * fillersMatch + 1);
    ASSERT_EQ(fillerA.rfind("Filler", 0), 0u);
    ASSERT_EQ(fillerB.rfind("Filler", 0), 0u);
    WinAndShow(board);
    const auto& semi = board.Matches()[5];
    const std::set<std::string> semiCards{NickIn(board, semi.slotA), NickIn(board, semi.slotB)};
    EXPECT_EQ(semiCards, (std::set<std::string>{"Final", value > 0.5f ? fillerA : fillerB})) << value;
    // The second quarter-final is advanced first and takes slot B of the semi-final.
    EXPECT_EQ(NickIn(board, 9), "Semi") << "the opponent beats its filler";
    EXPECT_EQ(NickIn(board, 8), "me");
  }
}

TEST_F(BracketTest, ARestartRestoresEveryCardToItsSavedPlaceAndUnknownPlacesAreIgnored) {
  std::vector<std::string> before;
  {
    ChampionshipBoard board;
    GenerateWithPlayerAt(board, 3);
    WinAndShow(board);
    for (int place = 0; place < ChampionshipBoard::kPlaces; ++place) before.push_back(NickIn(board, place));
  }
  const std::string key = "ChampionshipSlot7_championship_slot";
  // An ordered_json keeps keys in the order of the stored text, so the check below pins the field
  // order as well as the names.
  const nlohmann::ordered_json saved = nlohmann::ordered_json::parse(Engine::Prefs::GetString(key));
  std::vector<std::string> fields;
  for (const auto& item : saved.items()) fields.push_back(item.key());
  EXPECT_EQ(fields, (std::vector<std::string>{"isPlayer", "isOpponent", "nickName", "parentName"}));

  ChampionshipBoard restarted;
  // No filler source is needed: the stored flag makes the new board restore its cards instead of
  // drawing a table.
  restarted.Activate(false, kOpponents, "me", {});
  for (int place = 0; place < ChampionshipBoard::kPlaces; ++place) EXPECT_EQ(NickIn(restarted, place), before[place]);

  // One card names a place that does not exist, another does not parse: both stay where they were.
  Engine::Prefs::SetString("ChampionshipSlot0_championship_slot",
                           R"({"isPlayer":false,"isOpponent":false,"nickName":"X","parentName":"Nowhere"})");
  Engine::Prefs::SetString("ChampionshipSlot1_championship_slot", "{not json");
  const std::string oldParent = restarted.Cards()[1].parentName;
  restarted.LoadTable();
  // The nickname is taken over even though the place is rejected, so an unknown place does not
  // discard the whole record.
  EXPECT_EQ(restarted.Cards()[0].nickName, "X");
  EXPECT_NE(restarted.Cards()[0].parentName, "Nowhere");
  EXPECT_EQ(restarted.Cards()[1].parentName, oldParent);
  EXPECT_TRUE(Logged(Engine::LogKind::Warning, "does not parse"));
}

TEST_F(BracketTest, TheWonFinalMovesThePlayerToTheWinViewOpensTheChestAndEndsTheTable) {
  ChampionshipBoard board;
  std::vector<std::string> calls;
  board.playerReachedTopAnimationStarted = [&](float duration) { calls.push_back("jump " + std::to_string(duration)); };
  board.playerReachedTop = [&] { calls.push_back("top"); };
  board.completeChampionships = [&] { calls.push_back("complete"); };
  board.completedDuration = 2.0f;
  int prepared = 0;
  board.prepareChampionships = [&] { ++prepared; };
  GenerateWithPlayerAt(board, 6);
  WinAndShow(board);
  WinAndShow(board);
  EXPECT_EQ(prepared, 2) << "the cars are prepared for every match to come";
  WinAndShow(board, true);
  EXPECT_EQ(prepared, 2) << "not after the final";
  EXPECT_FALSE(board.OkButtonShown());
  // CardIn returns a card index, which here equals the seat the player was generated on.
  EXPECT_EQ(board.CardIn(ChampionshipBoard::kWinView), 6);
  EXPECT_EQ(calls, (std::vector<std::string>{"jump 2.000000"}));
  // Half a second is too early for the arrival; one second in total brings "top" and then
  // "complete".
  board.Step(0.5f);
  EXPECT_EQ(calls.size(), 1u);
  board.Step(0.5f);
  EXPECT_EQ(calls, (std::vector<std::string>{"jump 2.000000", "top", "complete"}));
  board.Step(5.0f);
  EXPECT_EQ(calls.size(), 3u) << "once";
  // The flag is cleared both in memory and in the prefs, which is why the next board draws a new
  // table instead of restoring the finished one.
  EXPECT_FALSE(board.TableGenerated());
  EXPECT_EQ(Engine::Prefs::GetInt(std::string(ChampionshipBoard::kTableGeneratedKey)), 0);
  board.RewardCollected();
  EXPECT_TRUE(board.OkButtonShown());

  // The next championship generates a new table.
  ChampionshipBoard next;
  next.Activate(false, kOpponents, "me", Fillers());
  EXPECT_TRUE(next.TableGenerated());
  EXPECT_EQ(next.CardIn(ChampionshipBoard::kWinView), -1);
}

}  // namespace
