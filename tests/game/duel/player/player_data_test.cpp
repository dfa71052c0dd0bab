/*
 * Checks the saved player record as text: the exact JSON it writes, and what Parse accepts, fills
 * in with defaults or rejects as a whole.
 */
#include "game/duel/player/player_data.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Game::Player::PlayerData;

TEST(PlayerDataTest, TheRecordIsWrittenCompactWithTheFieldNamesInTheirOrder) {
  PlayerData data;
  data.nickname = "Ace";
  data.carName = "Racer";
  data.selectedSkin = "Ocean";
  data.cash = 1250;
  data.gems = -3;
  data.unlockedLevel = 7;
  data.engineLevel = 2;
  data.tiresLevel = 1;
  data.bonusLevel = 4;
  data.unlockedCars = {"Digger", "Racer"};
  data.haveNewSkin = true;
  // The whole text is compared, so renaming, adding or moving a field fails here. Fields left at
  // their defaults, such as completedLoopedLevels and ownedSkins, are written too.
  EXPECT_EQ(data.Serialize(),
            R"({"nickname":"Ace","carName":"Racer","selectedSkin":"Ocean","cash":1250,"gems":-3,"unlockedLevel":7,)"
            R"("engineLevel":2,"tiresLevel":1,"bonusLevel":4,"completedLoopedLevels":0,"unlockedCars":["Digger","Racer"],)"
            R"("ownedSkins":[],"haveNewCar":false,"haveNewSkin":true})");

  const auto back = PlayerData::Parse(data.Serialize());
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->Serialize(), data.Serialize());
}

TEST(PlayerDataTest, ANicknameWithBytesThatAreNotUtf8IsStillSaved) {
  PlayerData data;
  // The literal is split because c and e are hex digits and would otherwise be read as part of the
  // \xff escape.
  data.nickname = "Ra\xff" "cer";
  const std::string text = data.Serialize();
  const auto back = PlayerData::Parse(text);
  ASSERT_TRUE(back.has_value()) << text;
  // The invalid byte comes back as U+FFFD, the replacement character, whose UTF-8 form is EF BF
  // BD.
  EXPECT_EQ(back->nickname, "Ra\xEF\xBF\xBD" "cer");
}

TEST(PlayerDataTest, MissingFieldsKeepTheirDefaultsAndUnknownOnesAreIgnored) {
  const auto data = PlayerData::Parse(R"({"cash": 40, "unlockedCars": ["Bus"], "skinColour": "red"})");
  ASSERT_TRUE(data.has_value());
  EXPECT_EQ(data->cash, 40);
  EXPECT_EQ(data->unlockedCars, std::vector<std::string>{"Bus"});
  EXPECT_EQ(data->nickname, "");
  EXPECT_EQ(data->gems, 0);
  EXPECT_FALSE(data->haveNewCar);
}

TEST(PlayerDataTest, TextThatIsNotARecordSaveGameWritesDoesNotParse) {
  // One wrong field rejects the whole record: nothing is converted, rounded or clamped. 2147483648
  // and -2147483649 each lie one step outside the range of a 32-bit int.
  const char* const damaged[] = {
      "",
      "not json",
      R"({"cash": 10)",
      "[1, 2]",
      "\"a text\"",
      R"({"cash": "10"})",
      R"({"cash": 10.5})",
      R"({"cash": 2147483648})",
      R"({"gems": -2147483649})",
      R"({"nickname": 5})",
      R"({"nickname": null})",
      R"({"haveNewCar": 1})",
      R"({"unlockedCars": "Digger"})",
      R"({"ownedSkins": ["Ocean", 3]})",
  };
  for (const char* text : damaged) EXPECT_FALSE(PlayerData::Parse(text).has_value()) << text;

  const auto extremes = PlayerData::Parse(R"({"cash": 2147483647, "gems": -2147483648})");
  ASSERT_TRUE(extremes.has_value());
  EXPECT_EQ(extremes->cash, 2147483647);
  // Written as a difference because the literal 2147483648 does not fit a 32-bit int.
  EXPECT_EQ(extremes->gems, -2147483647 - 1);
}

}  // namespace
