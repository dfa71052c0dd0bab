/*
 * Tests UserDataManager as a typed layer over the Prefs store. Tests write through one and read
 * through the other, which pins down the stored form (1 or 0 for a bool, six comma-separated
 * numbers for a date, the name for an enum) as well as what a load returns for absent or unusable
 * data. Loading never repairs a bad value: it stays saved, and the log shows the warning.
 */
#include "game/foundation/data/user_data_manager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/storage/prefs.h"
#include "tests/game/foundation/foundation_test_support.h"

namespace {

using Engine::LogKind;
using Engine::Prefs;

class UserDataManagerTest : public GameTesting::FoundationTest {
 protected:
  UserDataManager& data_ = UserDataManager::Instance();
};

TEST_F(UserDataManagerTest, BoolIsTrueOnlyForAStoredIntegerAboveZero) {
  struct Case {
    std::optional<int> stored;
    bool defaultValue;
    bool expected;
  };
  // The default counts only when nothing is stored: 0 and -1 read false although the default is
  // true.
  const Case cases[] = {{5, false, true}, {1, false, true}, {0, true, false},
                        {-1, true, false}, {std::nullopt, true, true}, {std::nullopt, false, false}};
  for (const auto& c : cases) {
    // Clears the value left by the previous case, without which the cases with nothing stored
    // would read it.
    Prefs::DeleteKey("flag");
    if (c.stored) Prefs::SetInt("flag", *c.stored);
    // In a failure message 999 marks the case with nothing stored.
    EXPECT_EQ(data_.LoadBool("flag", c.defaultValue), c.expected) << (c.stored ? *c.stored : 999);
  }
  data_.Save("flag", true);
  EXPECT_EQ(Prefs::GetInt("flag", -5), 1);
  data_.Save("flag", false);
  EXPECT_EQ(Prefs::GetInt("flag", -5), 0);
}

TEST_F(UserDataManagerTest, TypedValuesRoundTripAndShareTheStoreWithDirectWrites) {
  data_.Save("name", "Rider");
  data_.Save("count", 42);
  data_.Save("ratio", 0.25f);
  EXPECT_EQ(Prefs::GetString("name"), "Rider");
  EXPECT_EQ(Prefs::GetInt("count"), 42);
  EXPECT_EQ(data_.LoadFloat("ratio", 1.0f), 0.25f);

  Prefs::SetString("direct", "written elsewhere");
  EXPECT_EQ(data_.LoadString("direct", "default"), "written elsewhere");
  EXPECT_EQ(data_.LoadString("absent", "default"), "default");
  EXPECT_EQ(data_.LoadInt("absent", -7), -7);
  EXPECT_FALSE(data_.HasKey("absent"));
  EXPECT_TRUE(data_.HasKey("count"));
}

TEST_F(UserDataManagerTest, DateTimeIsSavedAsSixUnpaddedFieldsWithoutTheFraction) {
  data_.Save("time", DateTime{2024, 3, 7, 9, 5, 0});
  EXPECT_EQ(Prefs::GetString("time"), "2024,3,7,9,5,0");

  // 23:59:59.900 must be cut to 23:59:59; rounding up would carry the saved date into 2025.
  const auto almostMidnight = GameTesting::LocalTime(2024, 12, 31, 23, 59, 59) + std::chrono::milliseconds(900);
  data_.Save("time", DateTime::FromWallTime(almostMidnight));
  EXPECT_EQ(Prefs::GetString("time"), "2024,12,31,23,59,59");
  EXPECT_EQ(data_.LoadDateTime("time"), (DateTime{2024, 12, 31, 23, 59, 59}));
}

TEST_F(UserDataManagerTest, MalformedDateTimeReadsAsNoneWithAWarningAndStaysSaved) {
  // Among these are a day that does not exist, five and seven fields instead of six, month 13,
  // hour 24 and a stray letter in the last field.
  const char* malformed[] = {"2024,2,30,0,0,0", "2024,1,1,0,0", "2024,1,1,0,0,0,0", "a,b,c,d,e,f",
                             "2024,13,1,0,0,0", "2024,1,1,24,0,0", "2024,1,1,0,0,x", ""};
  for (const char* text : malformed) {
    Prefs::SetString("time", text);
    EXPECT_EQ(data_.LoadDateTime("time"), std::nullopt) << text;
    EXPECT_EQ(Prefs::GetString("time"), text);
  }
  EXPECT_EQ(data_.LoadDateTime("absent"), std::nullopt);
  EXPECT_TRUE(Logged(LogKind::Warning, "\"time\""));
  // An absent key also reads as none, but that is a normal case and logs nothing.
  EXPECT_FALSE(Logged(LogKind::Warning, "\"absent\""));
  EXPECT_EQ(data_.LoadDateTime("leap") , std::nullopt);
  // 2024 is a leap year, so 29 February is accepted where 30 February was refused above.
  Prefs::SetString("leap", "2024,2,29,0,0,0");
  EXPECT_EQ(data_.LoadDateTime("leap"), (DateTime{2024, 2, 29, 0, 0, 0}));
}

TEST_F(UserDataManagerTest, AValueOfAnotherKindReadsTheDefaultWithOneWarningAndIsKept) {
  Prefs::SetString("launchCountDataName", "not a number");
  EXPECT_EQ(data_.LoadInt("launchCountDataName", 3), 3);
  EXPECT_EQ(data_.LoadInt("launchCountDataName", 3), 3);
  EXPECT_FALSE(data_.LoadBool("launchCountDataName", false));
  // Three reads of the same key, one of them as a bool, give a single warning, so a value read
  // often does not flood the log.
  EXPECT_EQ(CountLogs(LogKind::Warning), 1);
  EXPECT_TRUE(Logged(LogKind::Warning, "launchCountDataName"));
  EXPECT_EQ(Prefs::GetString("launchCountDataName"), "not a number");

  // Kinds are not converted: the number 12 does not become text, and 2.5 is not cut to 2 but gives
  // the default, 0.
  Prefs::SetInt("nickname", 12);
  EXPECT_EQ(data_.LoadString("nickname", "Guest"), "Guest");
  Prefs::SetFloat("cash", 2.5f);
  EXPECT_EQ(data_.LoadInt("cash", 0), 0);
  EXPECT_EQ(Prefs::GetFloat("cash"), 2.5f);
}

TEST_F(UserDataManagerTest, EnumIsSavedByNameAndAnUnknownNameReadsTheLowestValue) {
  data_.Save("state", GameState::SETTINGS);
  EXPECT_EQ(Prefs::GetString("state"), "SETTINGS");
  EXPECT_EQ(data_.LoadEnum<GameState>("state"), GameState::SETTINGS);

  // LAUNCH is the lowest value and serves as the fallback in both cases; only the unknown name is
  // worth a warning, hence the count of 0 before it is stored.
  EXPECT_EQ(data_.LoadEnum<GameState>("absent"), GameState::LAUNCH);
  EXPECT_EQ(CountLogs(LogKind::Warning), 0);
  Prefs::SetString("state", "NO_SUCH_STATE");
  EXPECT_EQ(data_.LoadEnum<GameState>("state"), GameState::LAUNCH);
  EXPECT_TRUE(Logged(LogKind::Warning, "NO_SUCH_STATE"));
}

TEST_F(UserDataManagerTest, DeletingRemovesAKeyAndAnAbsentKeyIsNoError) {
  data_.Save("gone", 1);
  data_.DeleateKey("gone");
  EXPECT_FALSE(Prefs::HasKey("gone"));
  data_.DeleateKey("never there");
  EXPECT_EQ(CountLogs(LogKind::Error) + CountLogs(LogKind::Warning), 0);
}

TEST_F(UserDataManagerTest, SavedValuesSurviveReopeningTheStore) {
  data_.Save("launchCountDataName", 9);
  data_.Save("lastTimeLogInDateTimeDataName", DateTime{2025, 1, 5, 8, 0, 0});
  // This is the same path that the fixture opened, so the values must have reached the file to be
  // read back.
  Prefs::Open(folder_ / "preferences.sqlite");
  EXPECT_EQ(data_.LoadInt("launchCountDataName", 0), 9);
  EXPECT_EQ(data_.LoadDateTime("lastTimeLogInDateTimeDataName"), (DateTime{2025, 1, 5, 8, 0, 0}));
}

}  // namespace
