/*
 * Raises the events of a real match by hand and checks how the opponent's boost policy and its
 * emoji and nickname persona react to them. SetUp starts the match, fetches both drivers from the
 * opponent's car and records the played emojis in a list that the tests read and clear. A round
 * runs from Played through EndingStarted and Completed to Restored, and several tests raise
 * Restored to begin another round on the same fixture. Tests advance time with Steps, counted at
 * 0.02 s a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/random.h"
#include "game/duel/match/reward_info.h"
#include "game/duel/opponent/boost_ai.h"
#include "game/duel/opponent/emoji_ai.h"
#include "game/duel/opponent/name_generator.h"
#include "tests/game/duel/hud/match_display_test_support.h"

namespace {

using Game::Player::BoostAi;
using Game::Player::EmojiAi;
using Game::Player::NameGenerator;

// The opponent's drivers on the opponent's car of a real match, whose events the test raises in
// the order of the match's states; the room has a nickname list of its own.
class OpponentMatchTest : public GameTesting::MatchDisplayTest {
 protected:
  void SetUp() override {
    room = &Engine::SceneObject::Create("Room").AddComponent<NameGenerator>();
    room->nicksFile = "Ace\nBolt\nCrank\nDash\nEcho\nFlint\nGale\nLastLine";
    StartMatch();
    boost = opponent->GameObject().GetComponent<BoostAi>();
    persona = opponent->GameObject().GetComponent<EmojiAi>();
    // A fatal failure in SetUp keeps the test body from running, so the tests can use both
    // pointers unchecked.
    ASSERT_NE(boost, nullptr);
    ASSERT_NE(persona, nullptr);
    emojis = persona->EmojiPlayed.Connect([this](const std::string& emoji) { played.push_back(emoji); });
    // The opponent gets its nickname on this first frame, and tests read it right after SetUp.
    Steps(1);
  }

  NameGenerator* room = nullptr;
  BoostAi* boost = nullptr;
  EmojiAi* persona = nullptr;
  std::vector<std::string> played;
  // Declared after the list its callback writes to, so it is destroyed before that list.
  Engine::Connection emojis;
};

TEST_F(OpponentMatchTest, TheBoostPolicyRunsFromTheMatchsStartToItsRestore) {
  EXPECT_FALSE(boost->Enabled());
  versus->Played();
  EXPECT_TRUE(boost->Enabled());
  versus->EndingStarted(true);
  versus->Completed(Game::Car::RewardInfo{});
  EXPECT_TRUE(boost->Enabled()) << "only the restore stops it";
  versus->Restored();
  EXPECT_FALSE(boost->Enabled());
}

TEST_F(OpponentMatchTest, ALosersBoostEndsWhenTheMatchFreezesItsDriveAtTheLine) {
  versus->Played();
  // A full tank gets the policy boosting within one step, the state this test has to start from.
  opponent->boost = opponent->BoostCapacity();
  Steps(1);
  ASSERT_TRUE(opponent->isBoost);
  // The match freezes the loser's drive, then announces the ending.
  opponent->SetEnabled(false);
  // True says the player won, so the opponent is the loser. Both boost flags must drop inside this
  // call, as no step runs before the checks.
  versus->EndingStarted(true);
  EXPECT_FALSE(opponent->isBoost);
  ASSERT_NE(opponent->car.Get(), nullptr);
  EXPECT_FALSE(opponent->car->isBoosting);
  // The policy stays enabled until the restore, so these steps show that it does not start a new
  // boost on the disabled car.
  Steps(5);
  EXPECT_FALSE(opponent->isBoost) << "a frozen car is left alone";

  // A winning opponent keeps its boost.
  versus->Restored();
  opponent->SetEnabled(true);
  versus->Played();
  Steps(1);
  ASSERT_TRUE(opponent->isBoost);
  versus->EndingStarted(false);
  EXPECT_TRUE(opponent->isBoost);
}

TEST_F(OpponentMatchTest, EmojisPlayDuringTheFightOnlyAndTheOpponentIsNamedOnItsFirstFrame) {
  EXPECT_EQ(persona->nickname, room->GetPlayerNameFromRoom(level->opponentIndex));
  EXPECT_FALSE(persona->Enabled()) << "waits for the match to start";
  // With a 0.5 s wait, the 50 steps before Played last 1 s and would show an emoji if the persona
  // were running. The 30 steps after it last 0.6 s, long enough for one.
  persona->timeToPlayRandomEmoji = 0.5f;
  persona->skipEndEmojiChance = 0.0f;
  Steps(50);
  EXPECT_TRUE(played.empty()) << "nothing before PLAY";
  versus->Played();
  Steps(30);
  EXPECT_FALSE(played.empty());
  versus->Completed(Game::Car::RewardInfo{});
  EXPECT_FALSE(persona->Enabled());
  played.clear();
  Steps(500);
  EXPECT_TRUE(played.empty()) << "nothing after the match completed";
}

TEST_F(OpponentMatchTest, TheEndingPlaysASadEmojiAfterAWinAndAQuickHappyOneAfterALoss) {
  persona->skipEndEmojiChance = 0.0f;
  struct Case {
    bool playerWon;
    float minSeconds, maxSeconds;
    const std::vector<std::string>* list;
  };
  const Case cases[] = {
      {true, persona->minEmojiDelay, persona->maxEmojiDelay, &persona->sadEmojis},
      {false, 0.0f, EmojiAi::kHappyEmojiMaxDelay, &persona->happyEmojis},
  };
  // A fixed seed makes the random delays and emoji choices repeat on each run.
  Engine::Random::InitState(21);
  for (const auto& c : cases) {
    for (int round = 0; round < 5; ++round) {
      versus->Played();
      played.clear();
      // A wait of 1000 s keeps the random emojis of the fight out, so the one recorded below
      // belongs to the ending.
      persona->timeToPlayRandomEmoji = 1000.0f;
      versus->EndingStarted(c.playerWon);
      versus->Completed(Game::Car::RewardInfo{});
      EXPECT_EQ(EmojiAi::shouldChangeNickname(), c.playerWon);
      int frames = 0;
      // The limit of 200 frames, or 4 s, turns a missing emoji into a failed assertion instead of
      // an endless loop. An ending delay longer than that could fail here too.
      while (played.empty() && frames < 200) {
        Steps(1);
        ++frames;
      }
      ASSERT_EQ(played.size(), 1u) << c.playerWon;
      const float seconds = static_cast<float>(frames) * 0.02f;
      EXPECT_GE(seconds, c.minSeconds - 0.001f) << c.playerWon;
      // An emoji is noticed only at a frame's end, so the upper bound allows one extra frame: a
      // delay of 0.51 s is seen after 26 frames, at 0.52 s.
      EXPECT_LE(seconds, c.maxSeconds + 0.021f) << c.playerWon;
      EXPECT_NE(std::find(c.list->begin(), c.list->end(), played[0]), c.list->end()) << played[0];
      versus->Restored();
    }
  }
}

TEST_F(OpponentMatchTest, AfterALossTheOpponentKeepsItsNameAndAfterAWinTheNextSlotIsNamed) {
  std::vector<std::string> names;
  Engine::Connection announced =
      persona->OnNickNameChanged.Connect([&](const std::string& name) { names.push_back(name); });
  const std::string first = persona->nickname;
  // The index moves on before the loss, so the kept name shows that the result of the fight, not
  // the index, decides whether a new name is taken.
  level->opponentIndex = 1;
  versus->Played();
  versus->EndingStarted(false);
  versus->Completed(Game::Car::RewardInfo{});
  versus->Restored();
  EXPECT_EQ(persona->nickname, first) << "the same opponent again";
  EXPECT_FALSE(persona->Enabled());

  versus->Played();
  versus->EndingStarted(true);
  versus->Completed(Game::Car::RewardInfo{});
  versus->Restored();
  EXPECT_EQ(persona->nickname, room->GetPlayerNameFromRoom(1));
  // Restoring announces the name even when it stays the same, which is why the first name is in
  // the list although it was set before the connection was made.
  EXPECT_EQ(names, (std::vector<std::string>{first, room->GetPlayerNameFromRoom(1)}));
  EXPECT_EQ(persona->flagIndex, EmojiAi::FlagIndexFor(persona->nickname, persona->flags.size()));
}

TEST_F(OpponentMatchTest, InANewRoomTheNextOpponentIsNamedFromTheNewRoomsNames) {
  const int counter = room->RoomCounter();
  std::vector<int> changes;
  Engine::Connection changed = room->RoomChanged.Connect([&](std::int32_t number) { changes.push_back(number); });
  room->RandomizeNewRoom();
  EXPECT_EQ(changes, std::vector<int>{counter + 1});
  ASSERT_EQ(room->RoomNicks().size(), NameGenerator::kRoomSize);
  // The player won the last fight of the level before.
  EmojiAi::shouldChangeNickname() = true;
  level->opponentIndex = 2;
  versus->Restored();
  EXPECT_EQ(persona->nickname, room->RoomNicks()[2]);
  EXPECT_EQ(EmojiAi::lastNickname(), room->RoomNicks()[2]);
}

}  // namespace
