/*
 * Loads the shipped nickname list and flag sheet, and builds the opponent's driver, to check the
 * rules that the persona code relies on. The data is read through the engine's resource loaders,
 * so an edit to a content file alone can make these tests fail.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/resources/resources.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/sprite_atlas.h"
#include "game/content/driver_content.h"
#include "game/duel/opponent/boost_ai.h"
#include "game/duel/opponent/car_ai.h"
#include "game/duel/opponent/emoji_ai.h"
#include "game/duel/opponent/name_generator.h"
#include "tests/engine/scene/scene_test_support.h"

namespace {

class PersonaContentTest : public Engine::Testing::WorldTest {};

// Splits at each newline and keeps the empty line after a final one: "A\nB\n" gives "A", "B" and
// an empty string. An empty text gives no lines.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream stream(text);
  while (std::getline(stream, line, '\n')) lines.push_back(line);
  // std::getline reports nothing after a final newline, so without this the check for empty lines
  // would miss a list that ends with one.
  if (!text.empty() && text.back() == '\n') lines.emplace_back();
  return lines;
}

TEST_F(PersonaContentTest, TheNicknameListHoldsDistinctNamesAndNoEmptyLine) {
  const auto text = Engine::Resources::LoadText(Game::Player::NameGenerator::kNicknamesResource);
  ASSERT_TRUE(text.has_value());
  const auto lines = SplitLines(*text);
  // A room draws ten names from every line but the last; more than that keeps rooms varied.
  EXPECT_GE(lines.size(), 4 * Game::Player::NameGenerator::kRoomSize + 1);
  // A set drops duplicates, so a repeated nickname makes it smaller than the list.
  const std::set<std::string> distinct(lines.begin(), lines.end());
  EXPECT_EQ(distinct.size(), lines.size());
  for (const auto& line : lines) {
    EXPECT_FALSE(line.empty()) << "an empty line would give a driver (or the bracket) no name";
    // Lines are split at '\n' alone, so a file saved with Windows line ends would leave a '\r' at
    // the end of its names.
    EXPECT_EQ(line.find('\r'), std::string::npos) << line;
    EXPECT_NE(line, Game::Player::NameGenerator::kNoRoomName);
  }
}

TEST_F(PersonaContentTest, TheFlagsAreOneSheetOfSameSizedSprites) {
  const auto flags = Engine::SpriteAtlas::Load("Player/Flags");
  ASSERT_NE(flags, nullptr);
  EXPECT_GE(flags->SpriteCount(), 16);
  const auto first = flags->Sprites().front()->rect;
  std::set<std::string> names;
  for (const auto& flag : flags->Sprites()) {
    EXPECT_EQ(flag->rect.width, first.width);
    EXPECT_EQ(flag->rect.height, first.height);
    names.insert(flag->name);
  }
  // Equal sizes mean that no two sprites of the sheet share a name.
  EXPECT_EQ(names.size(), static_cast<std::size_t>(flags->SpriteCount()));
  EXPECT_EQ(CountLogs(Engine::LogKind::Error), 0);
}

TEST_F(PersonaContentTest, TheOpponentsDriverShiftsBoostsAndWearsAFlagFromTheSheet) {
  auto& car = Engine::SceneObject::Create("OpponentCar");
  Game::Content::AddOpponentDriver(car);
  EXPECT_TRUE(car.ActiveSelf()) << "left as it was found";
  auto* shifting = car.GetComponent<Game::Player::CarAi>();
  auto* boost = car.GetComponent<Game::Player::BoostAi>();
  auto* persona = car.GetComponent<Game::Player::EmojiAi>();
  ASSERT_NE(shifting, nullptr);
  ASSERT_NE(boost, nullptr);
  ASSERT_NE(persona, nullptr);
  EXPECT_FALSE(boost->Enabled()) << "the match turns the boost policy on";
  // A correct shift lands inside the shift window of the shipped tuning (half width 250).
  EXPECT_LT(shifting->correctOffset, 250);
  EXPECT_GT(shifting->correctChance, shifting->missChance);
  EXPECT_FALSE(persona->sadEmojis.empty());
  EXPECT_FALSE(persona->happyEmojis.empty());
  // AllEmojis matches the sum only if both lists were filled before the component put them
  // together, so AddOpponentDriver has to keep that order.
  EXPECT_EQ(persona->AllEmojis().size(), persona->sadEmojis.size() + persona->happyEmojis.size())
      << "the lists were in place before its creation step";
  const auto flags = Engine::SpriteAtlas::Load("Player/Flags");
  ASSERT_NE(flags, nullptr);
  // The driver carries the whole sheet, and flag indices are computed from this count.
  EXPECT_EQ(persona->flags.size(), static_cast<std::size_t>(flags->SpriteCount()));
}

}  // namespace
