/*
 * Checks how NameGenerator turns a saved seed and a list of lines into the ten names of a room,
 * how a new room replaces them, and what comes out for odd slots and short lists. The seed and the
 * room counter live in Prefs while the names are worked out again from the seed, so a second
 * MakeRoom in the same test acts as a restart. Engine::Random is set to different states between
 * rooms to show that the saved seed alone decides the names.
 */
#include "game/duel/opponent/name_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/scene/scene_object.h"
#include "engine/storage/prefs.h"
#include "tests/game/foundation/foundation_test_support.h"

namespace {

using Game::Player::NameGenerator;

constexpr const char* kList = "Ace\nBolt\nCrank\nDash\nLastLine";

class NameGeneratorTest : public GameTesting::FoundationTest {
 protected:
  // A fresh object reads what the last one saved, as after a restart of the game.
  NameGenerator& MakeRoom(const std::string& list = kList) {
    auto& generator = Engine::SceneObject::Create("Room").AddComponent<NameGenerator>();
    generator.nicksFile = list;
    return generator;
  }
};

TEST_F(NameGeneratorTest, ARoomHoldsTenNamesFromTheListButItsLastLineAndTheSameAfterARestart) {
  Engine::Random::InitState(3);
  auto& first = MakeRoom();
  const std::vector<std::string> names = first.RoomNicks();
  ASSERT_EQ(names.size(), NameGenerator::kRoomSize);
  for (const auto& name : names) {
    EXPECT_TRUE(name == "Ace" || name == "Bolt" || name == "Crank" || name == "Dash") << name;
  }
  // Ten slots filled from four names must repeat some, so the names can't be expected to differ
  // from each other, only not to be all the same.
  EXPECT_GT(std::set<std::string>(names.begin(), names.end()).size(), 1u) << "drawn, not one line repeated";

  // The seed drawn on first use was saved at once, so the room comes back after a restart.
  EXPECT_TRUE(Engine::Prefs::HasKey(NameGenerator::kSeedKey));
  const int savedSeed = Engine::Prefs::GetInt(NameGenerator::kSeedKey);
  // The range is half open: kSeedMin can be drawn, kSeedMax can't.
  EXPECT_GE(savedSeed, NameGenerator::kSeedMin);
  EXPECT_LT(savedSeed, NameGenerator::kSeedMax);
  // A different shared state, so a second generator that drew its own seed instead of reading the
  // saved one would be very likely to show other names.
  Engine::Random::InitState(99);
  auto& again = MakeRoom();
  EXPECT_EQ(again.seed(), savedSeed);
  EXPECT_EQ(again.RoomNicks(), names);
}

TEST_F(NameGeneratorTest, TheRoomNamesDependOnTheSeedAloneAndLeaveTheSharedSequenceAlone) {
  // With a seed already saved the room has none to draw, so any change in the shared state would
  // come from drawing the names.
  Engine::Prefs::SetInt(NameGenerator::kSeedKey, 4242);
  Engine::Random::InitState(11);
  const auto before = Engine::Random::GetState();
  const std::vector<std::string> names = MakeRoom().RoomNicks();
  EXPECT_EQ(Engine::Random::GetState(), before);

  Engine::Random::InitState(12);
  EXPECT_EQ(MakeRoom().RoomNicks(), names);
}

TEST_F(NameGeneratorTest, ANewRoomCountsUpSavesANewSeedAndDrawsItsNamesAnew) {
  Engine::Random::InitState(5);
  auto& room = MakeRoom();
  EXPECT_EQ(room.RoomCounter(), 0);
  const int oldSeed = room.seed();
  // Fills the room under the old seed first, so names kept over from it would show up in the
  // comparison with the restarted room below.
  room.RoomNicks();
  std::vector<int> announced;
  Engine::Connection changed = room.RoomChanged.Connect([&](std::int32_t number) { announced.push_back(number); });

  room.RandomizeNewRoom();
  room.RandomizeNewRoom();
  // The signal carries the number after counting up: from 0, two new rooms announce 1 and then 2.
  EXPECT_EQ(announced, (std::vector<int>{1, 2}));
  EXPECT_EQ(room.RoomCounter(), 2);
  EXPECT_EQ(Engine::Prefs::GetInt(NameGenerator::kRoomCounterKey), 2);
  EXPECT_NE(room.seed(), oldSeed);
  EXPECT_EQ(Engine::Prefs::GetInt(NameGenerator::kSeedKey), room.seed());

  // The names now are those of the new seed: a restart reads them back.
  const std::vector<std::string> names = room.RoomNicks();
  auto& restarted = MakeRoom();
  EXPECT_EQ(restarted.RoomCounter(), 2);
  EXPECT_EQ(restarted.RoomNicks(), names);
}

TEST_F(NameGeneratorTest, SlotsOutsideTheRoomAreNamedPlayerUnderscore) {
  auto& room = MakeRoom();
  const auto& names = room.RoomNicks();
  const struct {
    int slot;
    // Both sides of each edge: -1 and 10 fall outside the ten slots, 0 and 9 are the first and the
    // last inside.
    std::string expected;
  } cases[] = {{-1, "Player_"}, {10, "Player_"}, {0, names[0]}, {9, names[9]}};
  for (const auto& c : cases) EXPECT_EQ(room.GetPlayerNameFromRoom(c.slot), c.expected) << c.slot;
}

// The last line is left out of the draw, so "Solo" alone leaves nothing to draw, while "Solo\n"
// splits into "Solo" and an empty last line and fills all ten slots with "Solo".
TEST_F(NameGeneratorTest, AListWithNothingToDrawNamesEverySlotPlayerUnderscoreAndSaysSoOnce) {
  const struct {
    const char* list;
    const char* name;
    bool reported;
  } cases[] = {
      {"", "Player_", true},
      {"Solo", "Player_", true},
      // The line break leaves an empty last line, which is never drawn.
      {"Solo\n", "Solo", false},
  };
  for (const auto& c : cases) {
    // Clears the log so that the count at the end of the row covers this row's generator alone.
    logs_.Clear();
    auto& room = MakeRoom(c.list);
    EXPECT_EQ(room.RoomNicks(), std::vector<std::string>(NameGenerator::kRoomSize, c.name)) << '"' << c.list << '"';
    // Makes the same generator draw a second room, so an error reported per draw instead of once
    // per generator would be counted twice.
    room.RandomizeNewRoom();
    room.RoomNicks();
    EXPECT_EQ(CountLogs(Engine::LogKind::Error), c.reported ? 1 : 0) << '"' << c.list << '"';
  }
}

TEST_F(NameGeneratorTest, ABracketFillerIsPlayerOneTimeInTenElseAnyLineTheLastIncluded) {
  Engine::Random::InitState(7);
  auto& room = MakeRoom();
  int fillers = 0;
  std::set<std::string> seen;
  constexpr int kDraws = 4000;
  for (int i = 0; i < kDraws; ++i) {
    const std::string name = room.GetRandomName();
    if (name == NameGenerator::kFillerName) {
      ++fillers;
    } else {
      seen.insert(name);
    }
  }
  // About 400 of the 4000 draws should be fillers; the tolerance accepts roughly 320 to 480, far
  // wider than the usual spread of about 19.
  EXPECT_NEAR(fillers / static_cast<double>(kDraws), 0.1, 0.02);
  // Unlike a room slot, a filler may take the last line, so all five lines have to turn up.
  EXPECT_EQ(seen, (std::set<std::string>{"Ace", "Bolt", "Crank", "Dash", "LastLine"}));
}

}  // namespace
