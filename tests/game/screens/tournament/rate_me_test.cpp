/*
 * Checks the rating popup and the two text rules it leans on. The rules are called directly with
 * tables of input. The popup is driven through callbacks that the fixture installs, which count,
 * record or give a chosen answer, so the tests need no real window or browser. A popup gets its
 * remote configuration first, is then asked to appear, and is then rated or closed. Whether the
 * player has rated is kept in the preference store and not in the popup object, so a second popup
 * can stand for a restart.
 */
#include "game/screens/tournament/rate_me.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/storage/prefs.h"
#include "tests/game/foundation/foundation_test_support.h"

namespace {

using Game::Screens::RateMePopUp;

TEST(RateMeRules, TheRemoteSwitchReadsOnlyTrueOrFalseInAnyCaseAndTheLinkOnlyHttpsOrTheStore) {
  // The result has three values: text that is neither word gives no value, which is not the same
  // as false. Blanks, tabs and line breaks around the word are dropped, but the word itself must
  // match whole, so both "truee" and "tru" give nothing.
  const std::pair<const char*, std::optional<bool>> switches[] = {
      {"true", true}, {"TRUE", true}, {" true ", true}, {"\tTrue\n", true}, {"false", false}, {" FALSE", false},
      {"1", std::nullopt}, {"yes", std::nullopt}, {"", std::nullopt}, {"truee", std::nullopt}, {"tru", std::nullopt},
  };
  for (const auto& [text, expected] : switches) EXPECT_EQ(Game::Screens::ParseRemoteSwitch(text), expected) << text;

  const std::pair<const char*, bool> links[] = {
      {"https://apps.store.example/details?id=game", true},
      {"HTTPS://apps.store.example/x", true},
      {"market://details?id=game", true},
      {"http://apps.store.example/x", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"https://", false},
      {"https://a.example/x y", false},
      {"https://a.example/\n--flag", false},
      {"-https://a.example", false},
  };
  for (const auto& [link, allowed] : links) EXPECT_EQ(Game::Screens::IsRateLinkAllowed(link), allowed) << link;
  // The default link replaces a refused one, so it has to pass the same rule.
  EXPECT_TRUE(Game::Screens::IsRateLinkAllowed(Game::Screens::DefaultStoreLink()));
}

class RateMeTest : public GameTesting::FoundationTest {
 protected:
  // The callbacks capture the fixture and not the local popup, so they stay valid when the popup
  // is returned by value. Popups made in the same test add to the same counters.
  RateMePopUp MakePopUp(std::optional<std::string> active, std::optional<std::string> link = std::nullopt) {
    RateMePopUp popUp;
    popUp.showWindow = [this] { ++shows; };
    popUp.hideWindow = [this] { ++hides; };
    popUp.openUrl = [this](const std::string& url) {
      opened.push_back(url);
      return openerStarts;
    };
    popUp.omitNextInterstitial = [this] { ++omitted; };
    popUp.ConfigIsReady(active, link);
    return popUp;
  }
  static bool SavedRated() { return Engine::Prefs::GetInt(std::string(RateMePopUp::kRatedKey)) > 0; }

  int shows = 0;
  int hides = 0;
  int omitted = 0;
  // What the opener answers. With false the address is still recorded, so a test can tell a failed
  // opening from one never tried.
  bool openerStarts = true;
  std::vector<std::string> opened;
};

TEST_F(RateMeTest, FourOrFiveStarsOpenTheStorePageAndAnyStarsEndTheAskingForGood) {
  struct Case {
    int stars;
    std::optional<std::string> link;
    std::vector<std::string> opened;
  };
  // The one-star row carries a link that would be allowed, so it is the stars and not the link
  // that keep the store closed.
  const Case cases[] = {
      {5, std::nullopt, {Game::Screens::DefaultStoreLink()}},
      {4, "market://details?id=game", {"market://details?id=game"}},
      // A remote link that is neither https nor the store's falls back to the default page.
      {5, "http://other.example/page", {Game::Screens::DefaultStoreLink()}},
      {5, "file:///home", {Game::Screens::DefaultStoreLink()}},
      {3, std::nullopt, {}},
      {1, "https://apps.store.example/x", {}},
  };
  for (const Case& c : cases) {
    // The rating saved by the previous row would keep this row's popup from showing, and shows
    // would stay at 0.
    Engine::Prefs::DeleteKey(std::string(RateMePopUp::kRatedKey));
    opened.clear();
    shows = hides = 0;
    RateMePopUp popUp = MakePopUp("true", c.link);
    popUp.Attemp();
    EXPECT_EQ(shows, 1) << c.stars;
    popUp.UserClickedRate(c.stars);
    EXPECT_EQ(opened, c.opened) << c.stars;
    EXPECT_EQ(hides, 1);
    EXPECT_TRUE(SavedRated());
    // Never asked again, also after a restart.
    popUp.Attemp();
    MakePopUp("true", c.link).Attemp();
    EXPECT_EQ(shows, 1) << c.stars;
  }
}

TEST_F(RateMeTest, ClosingAsksAgainLaterAndEveryHideSkipsTheNextInterstitial) {
  RateMePopUp popUp = MakePopUp(" TRUE ");
  popUp.Attemp();
  // The window callbacks here only count, so the test itself tells the popup when the window has
  // appeared and gone.
  popUp.Shown();
  popUp.BackKeyPressed();
  popUp.Hidden();
  EXPECT_EQ(hides, 1);
  EXPECT_EQ(omitted, 1);
  EXPECT_FALSE(SavedRated());
  popUp.BackKeyPressed();
  EXPECT_EQ(hides, 1) << "the back key does nothing while the popup is hidden";
  popUp.Attemp();
  EXPECT_EQ(shows, 2);
  popUp.Shown();
  popUp.BackButtonClicked();
  popUp.Hidden();
  EXPECT_EQ(omitted, 2);
  // The popup was not shown again before this rating, yet its Hidden still counts: three closings,
  // three skipped interstitials.
  popUp.UserClickedRate(2);
  popUp.Hidden();
  EXPECT_EQ(omitted, 3);
}

TEST_F(RateMeTest, ThePopupStaysOffUnlessTheRemoteSwitchSaysTrue) {
  // No value at all, unknown words, "false" and empty text must all leave the popup off, so a
  // missing setting is never taken for consent.
  for (const std::optional<std::string>& active :
       {std::optional<std::string>{}, std::optional<std::string>{"1"}, std::optional<std::string>{"yes"},
        std::optional<std::string>{"false"}, std::optional<std::string>{""}}) {
    MakePopUp(active).Attemp();
  }
  EXPECT_EQ(shows, 0);
}

TEST_F(RateMeTest, AnOpenerThatDoesNotStartIsReportedNotTakenForSuccess) {
  openerStarts = false;
  RateMePopUp popUp = MakePopUp("true");
  popUp.UserClickedRate(5);
  // One entry means the opening was tried once and not repeated after the failure.
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_TRUE(Logged(Engine::LogKind::Warning, "the store page could not be opened")) << "the failure is logged";
  EXPECT_TRUE(SavedRated()) << "the player has answered all the same";
}

}  // namespace
