/*
 * Covers the tournament's room labels and the banner before the next fight. The label is a plain
 * function of a word and a number; the room text takes its word from the localization, so that
 * test starts the framework with its own translations first. The banner is stepped by hand and
 * raises Hidden once, by a tap or by its timer, whichever comes first after its button shows.
 */
#include "game/screens/tournament/tournament_texts.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/game/game_framework_fixture.h"

namespace {

using Game::Screens::NextFightText;
using Game::Screens::TournamentText;

class TournamentTextTest : public GameTesting::GameFrameworkTest {
 protected:
  // Takes a JSON object as text and puts it under the default language. The configuration is
  // written before the start so that the framework finds these words.
  void StartIn(const std::string& translations) {
    WriteConfig("", R"("localization": {"defaultLanguage": "English",
      "languages": [{"name": "English", "cultureInfoName": "en-US"}],
      "languageTranslationsCollection": {"english": )" + translations + "}}");
    StartUntilRemoteReady();
  }
};

TEST(RoomLabel, TheRoomIsNamedInFullOrByTheWordsFirstWholeCharacterAndAPoint) {
  struct Case {
    const char* word;
    int room;
    bool shortCut;
    const char* expected;
  };
  // The short form has no space before the number, and an empty word leaves just ".4". Cutting
  // after one byte would break the three-byte and two-byte first characters. The literal before
  // "bung" is split because b is a hex digit and would be read as part of the escape.
  const Case cases[] = {
      {"Tournament", 7, false, "Tournament 7"},
      {"Tournament", 7, true, "T.7"},
      {"Tournament", 12345, false, "Tournament 12345"},
      // A word that starts with a character of several bytes keeps that character whole.
      {"\xE9\x94\xA6\xE6\xA0\x87\xE8\xB5\x9B", 3, true, "\xE9\x94\xA6.3"},
      {"\xC3\x9C" "bung", 2, true, "\xC3\x9C.2"},
      {"", 4, true, ".4"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Game::Screens::RoomLabel(c.word, c.room, c.shortCut), c.expected) << c.word << " " << c.room;
  }
}

TEST_F(TournamentTextTest, TheRoomTextReadsTheLocalizedWordAndFollowsTheRoomNumber) {
  StartIn(R"({"tournament": "Turnier", "chempionships": "Meisterschaft"})");
  TournamentText text;
  text.RoomChanged(7, false);
  EXPECT_EQ(text.Text(), "Turnier 7");
  text.RoomChanged(8, false);
  EXPECT_EQ(text.Text(), "Turnier 8");
  text.useShortCut = true;
  text.RoomChanged(8, false);
  EXPECT_EQ(text.Text(), "T.8");
  // The championship flag wins over both the room number and the short form, which is still
  // switched on here.
  text.RoomChanged(8, true);
  EXPECT_EQ(text.Text(), "Meisterschaft");
}

struct BannerCase {
  const char* name;
  float skip;
  float button;
  // Seconds between the frames stepped, and when the player taps (negative: never).
  float tapAt;
  // When the banner is expected to hide (negative: still shown after ten seconds).
  float hiddenAt;
};
// GoogleTest finds this by argument lookup, so it must stay in the namespace of BannerCase. It
// prints the case's name in failures.
void PrintTo(const BannerCase& c, std::ostream* out) { *out << c.name; }

class NextFightBannerTest : public ::testing::TestWithParam<BannerCase> {};

TEST_P(NextFightBannerTest, TheBannerHidesOnceByTapOrTimerAndOnlyOnceItsButtonShows) {
  const BannerCase& c = GetParam();
  NextFightText banner;
  banner.skipDuration = c.skip;
  banner.activeButtonDuration = c.button;
  int hidden = 0;
  // The same mark the table uses for a banner that never hides, so one comparison serves both
  // outcomes.
  float hiddenAt = -1.0f;
  float now = 0.0f;
  Engine::Connection connection = banner.Hidden.Connect([&] {
    ++hidden;
    hiddenAt = now;
  });
  banner.Show();
  // A tap before the button shows does nothing.
  banner.Hide();
  EXPECT_EQ(hidden, 0);
  // A quarter is exact in binary, so the summed time meets values such as 2.5 and 4.0 exactly.
  constexpr float kFrame = 0.25f;
  bool tapped = false;
  while (now < 10.0f) {
    // Time moves before the step, so a banner that hides in its sixteenth frame is noted at 4.0
    // and not at 3.75.
    now += kFrame;
    banner.Step(kFrame);
    EXPECT_EQ(banner.IsButtonShown(), banner.IsShowing() && now >= c.button) << now;
    // The tap is used up even when it is ignored: one at 1.0, before the button at 2.0, leaves the
    // hiding to the timer at 4.0.
    if (!tapped && c.tapAt >= 0.0f && now >= c.tapAt) {
      tapped = true;
      banner.Hide();
    }
  }
  // The loop runs on after the banner has gone, so a timer firing after a tap would show as a
  // second hide.
  EXPECT_EQ(hidden, c.hiddenAt < 0.0f ? 0 : 1);
  EXPECT_FLOAT_EQ(hiddenAt, c.hiddenAt);
}

// The last argument turns the case names into test names, which must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, NextFightBannerTest,
    ::testing::Values(BannerCase{"TimerHidesIt", 4.0f, 2.0f, -1.0f, 4.0f},
                      BannerCase{"TapAfterTheButtonHidesItAndTheTimerLaterDoesNothing", 4.0f, 2.0f, 2.5f, 2.5f},
                      BannerCase{"TapBeforeTheButtonIsIgnored", 4.0f, 2.0f, 1.0f, 4.0f},
                      BannerCase{"ATimerShorterThanTheButtonLeavesItToTheTap", 1.0f, 2.0f, 3.0f, 3.0f},
                      BannerCase{"ATimerShorterThanTheButtonAndNoTapKeepsItShown", 1.0f, 2.0f, -1.0f, -1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
