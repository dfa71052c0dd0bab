/*
 * Puts one EmojiAi in a small scene and checks how it picks its nickname, its flag and the emojis
 * it plays. MakePersona hooks recorders to the persona's three signals before activating it, so
 * what it announces from then on lands in announced, shownFlags and played, and Frames moves the
 * clock forward. The last nickname and the request for a new one are static on EmojiAi and outlive
 * a single persona, which the tests about kept names rely on.
 */
#include "game/duel/opponent/emoji_ai.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/sprite.h"
#include "game/duel/opponent/name_generator.h"
#include "game/foundation/transitions/transitions_manager.h"
#include "tests/game/duel/duel_test_level.h"
#include "tests/game/foundation/foundation_test_support.h"

namespace {

using Game::Player::EmojiAi;
using Game::Player::NameGenerator;

// A room never deals the last line, so the slots here hold names from the six lines before it,
// possibly with repeats.
constexpr const char* kList = "Ace\nBolt\nCrank\nDash\nEcho\nFlint\nLastLine";

// The opponent's persona in a scene with the tournament room, the level stand-in and the scene's
// timers, stepped at 0.02 s per frame.
class EmojiAiTest : public GameTesting::FoundationTest {
 protected:
  static constexpr double kFrame = 0.02;

  EmojiAiTest() {
    Engine::SceneObject::Create("Transitions").AddComponent<Utils::TransitionsManager>();
    level = &Engine::SceneObject::Create("Level").AddComponent<GameTesting::DuelTestLevel>();
    room = &Engine::SceneObject::Create("Room").AddComponent<NameGenerator>();
    // Filling the list after the component exists is early enough, since the names are drawn from
    // it only when they are asked for.
    room->nicksFile = kList;
    for (int i = 0; i < 5; ++i) {
      auto flag = std::make_shared<Engine::Sprite>();
      flag->name = "Flag" + std::to_string(i);
      flags.push_back(flag);
    }
  }

  // Made inactive so its scene data is in place before its creation step.
  EmojiAi& MakePersona() {
    auto& object = Engine::SceneObject::Create("Opponent Car");
    object.SetActive(false);
    auto& persona = object.AddComponent<EmojiAi>();
    persona.sadEmojis = {"sad1", "sad2"};
    persona.happyEmojis = {"happy1", "happy2", "happy3"};
    persona.flags = flags;
    names = persona.OnNickNameChanged.Connect([this](const std::string& name) { announced.push_back(name); });
    flagChanges = persona.OnFlagChanged.Connect(
        [this](const std::shared_ptr<const Engine::Sprite>& flag) { shownFlags.push_back(flag); });
    emojis = persona.EmojiPlayed.Connect([this](const std::string& emoji) { played.push_back(emoji); });
    object.SetActive(true);
    return persona;
  }

  // Fifty frames make one simulated second; the frame counts in the tests below are worked out
  // from that.
  void Frames(int count) { world_.StepFrames(count, kFrame); }

  GameTesting::DuelTestLevel* level = nullptr;
  NameGenerator* room = nullptr;
  std::vector<std::shared_ptr<const Engine::Sprite>> flags;
  std::vector<std::string> announced;
  std::vector<std::shared_ptr<const Engine::Sprite>> shownFlags;
  std::vector<std::string> played;
  Engine::Connection names;
  Engine::Connection flagChanges;
  Engine::Connection emojis;
};

TEST_F(EmojiAiTest, OnItsFirstFrameTheOpponentTakesTheRoomNameOfItsSlotAndTheFlagOfThatName) {
  level->opponentIndex = 3;
  auto& persona = MakePersona();
  EXPECT_TRUE(announced.empty()) << "named on the first frame, not at creation";
  Frames(1);
  // Asking after the fact gives the same answer the persona got, because a room keeps its names
  // until a new one is randomized.
  const std::string expected = room->GetPlayerNameFromRoom(3);
  EXPECT_EQ(persona.nickname, expected);
  EXPECT_EQ(announced, std::vector<std::string>{expected});
  EXPECT_EQ(EmojiAi::lastNickname(), expected);
  EXPECT_EQ(persona.flagIndex, EmojiAi::FlagIndexFor(expected, flags.size()));
  ASSERT_EQ(shownFlags.size(), 1u);
  EXPECT_EQ(shownFlags[0], flags[static_cast<std::size_t>(persona.flagIndex)]);
}

// Calls SetNickname by hand once per row, each row starting from the name the row before left.
// After a retry slot 2 is current, yet slot 0's name stays; after a win slot 1's name replaces it.
// Slot 10 lies just past the ten slots 0 to 9 and gets the generator's fallback name.
TEST_F(EmojiAiTest, AKeptNameStaysUntilAWinAsksForTheNextSlotsName) {
  struct Case {
    const char* when;
    bool shouldChange;
    int slot;
    int nameOfSlot;
  };
  // The remembered name is slot 0's; each row sets the flag as the ending before it would.
  const Case cases[] = {
      {"after a loss", false, 1, 0},
      {"after a retry", false, 2, 0},
      {"after a win", true, 1, 1},
      {"a slot outside the room", true, 10, -1},
  };
  level->opponentIndex = 0;
  auto& persona = MakePersona();
  Frames(1);
  for (const auto& c : cases) {
    EmojiAi::shouldChangeNickname() = c.shouldChange;
    level->opponentIndex = c.slot;
    announced.clear();
    persona.SetNickname();
    const std::string expected =
        c.nameOfSlot < 0 ? std::string(NameGenerator::kNoRoomName) : room->GetPlayerNameFromRoom(c.nameOfSlot);
    EXPECT_EQ(persona.nickname, expected) << c.when;
    EXPECT_EQ(announced, std::vector<std::string>{expected}) << c.when << ": announced again for new labels";
    // The request is used up by the call, so one win leads to one new name and not to a new one at
    // every later call.
    EXPECT_FALSE(EmojiAi::shouldChangeNickname()) << c.when;
    EXPECT_EQ(persona.flagIndex, EmojiAi::FlagIndexFor(expected, flags.size())) << c.when;
  }
}

TEST_F(EmojiAiTest, ANewSceneInTheSameRunKeepsTheLastOpponentsName) {
  level->opponentIndex = 4;
  MakePersona();
  Frames(1);
  const std::string first = EmojiAi::lastNickname();
  // A different slot with no win in between: if the persona looked at the slot, it would take slot
  // 2's name instead of the remembered one.
  level->opponentIndex = 2;
  auto& again = MakePersona();
  Frames(1);
  EXPECT_EQ(again.nickname, first);
  EXPECT_EQ(announced.back(), first);
}

TEST_F(EmojiAiTest, DuringTheFightAnEmojiComesAtEachIntervalUnlessItIsSkipped) {
  Engine::Random::InitState(5);
  auto& persona = MakePersona();
  persona.skipEndEmojiChance = 0.0f;
  persona.timeToPlayRandomEmoji = 3.0f;
  Frames(1);
  // The first frame has already run the timer, so the record and the timer are cleared to count
  // the interval from a known zero.
  played.clear();
  persona.timeUntilLastEmojiWasPlayed = 0.0f;
  // The first interval: nothing until 3 s have passed.
  Frames(149);
  EXPECT_TRUE(played.empty());
  // 149 frames are 2.98 s, just short of the interval; three more reach 3.04 s, which crosses it
  // whatever the rounding. The emoji falls due near 3.00 s, so the restarted timer has run for
  // about 0.04 s at most.
  Frames(3);
  ASSERT_EQ(played.size(), 1u);
  EXPECT_LT(persona.timeUntilLastEmojiWasPlayed, 0.05f) << "the timer restarted";
  // Playing an emoji also draws the next interval, which has to lie from 2 to 8 s and so replaces
  // the 3 s set above.
  EXPECT_GE(persona.timeToPlayRandomEmoji, 2.0f);
  EXPECT_LE(persona.timeToPlayRandomEmoji, 8.0f);

  // Every emoji of both lists comes up in time; sad first in the joined list.
  EXPECT_EQ(persona.AllEmojis(), (std::vector<std::string>{"sad1", "sad2", "happy1", "happy2", "happy3"}));
  std::set<std::string> seen;
  // With five emojis the chance that 200 draws leave out a given one is 0.8 to the power of 200,
  // so a missing emoji means it can't be drawn.
  for (int i = 0; i < 200; ++i) persona.PlayRandomEmoji();
  seen.insert(played.begin(), played.end());
  EXPECT_EQ(seen.size(), 5u);

  persona.skipEndEmojiChance = 1.0f;
  played.clear();
  for (int i = 0; i < 20; ++i) persona.PlayRandomEmoji();
  EXPECT_TRUE(played.empty()) << "every emoji skipped";
}

TEST_F(EmojiAiTest, ADelayedEmojiComesFromItsListAtTheEndOfItsDelayAndRestartsTheInterval) {
  auto& persona = MakePersona();
  // Switched off, the persona neither plays emojis of its own nor advances its timer, so played
  // holds just the delayed one and the timer can be compared with exactly 0 at the end. The
  // delayed emoji has to arrive even so.
  persona.SetEnabled(false);
  Frames(1);
  struct Case {
    bool sad;
    float delay;
    int framesBefore;
  };
  // framesBefore is one frame less than the delay: 0.5 s is 25 frames, so after 24 (0.48 s)
  // nothing may have played, and two more (0.52 s) are past it.
  const Case cases[] = {{true, 0.5f, 24}, {false, 0.2f, 9}, {true, 1.0f, 49}};
  for (const auto& c : cases) {
    played.clear();
    // A value other than 0, so that the reset made by the delayed emoji can be seen.
    persona.timeUntilLastEmojiWasPlayed = 2.5f;
    if (c.sad) {
      persona.PlaySadEmoji(c.delay);
    } else {
      persona.PlayHappyEmoji(c.delay);
    }
    Frames(c.framesBefore);
    EXPECT_TRUE(played.empty()) << c.delay;
    Frames(2);
    ASSERT_EQ(played.size(), 1u) << c.delay;
    const auto& list = c.sad ? persona.sadEmojis : persona.happyEmojis;
    EXPECT_NE(std::find(list.begin(), list.end(), played[0]), list.end()) << played[0];
    EXPECT_EQ(persona.timeUntilLastEmojiWasPlayed, 0.0f);
  }
}

}  // namespace
