/*
 * Checks the garage's coin and gem production, from reading a server time text up to paying the
 * player. The plain tests cover parsing, the choice of page address and yield rounding. The
 * fixture's tests run a real panel against an HTTP page on this machine whose clock is peerNow: a
 * test moves that clock, steps frames until the panel holds the new time, then reads texts,
 * buttons and prefs. Answers take wall time, so the tests wait on conditions instead of a fixed
 * number of frames. Collection times live in prefs, and a test that needs an older state writes
 * them before the panel is made.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "engine/storage/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/screens/garage/garadge_view.h"
#include "game/screens/garage/garage_statistics.h"
#include "game/screens/garage/server_time.h"
#include "tests/game/screens/garage/garage_fixture.h"
#include "tests/peers/http_peer.h"
#include "tools/promo_server/promo_server_core.h"

namespace {

using namespace std::chrono_literals;
using Game::Screens::GaradgeView;
using Game::Screens::GarageStatistics;
using Game::Screens::ParseServerTime;
using Game::Screens::ServerTimePage;
using Game::Screens::ToDateTime;
using Game::Screens::ToServerInstant;
using TestPeers::HttpPeer;
using TestPeers::HttpReply;

// In seconds, like kStart and peerNow; server instants are in milliseconds, hence the factors of
// 1000 below.
constexpr std::int64_t kHour = 3600;

// Writes the form that ParseServerTime reads, from seconds counted from the start of year 1:
// kStart gives 2024-03-02T18:13:20Z.
std::string UtcText(std::int64_t secondsFromYearOne) {
  const auto time = ToDateTime(secondsFromYearOne * 1000);
  char text[32];
  // The padding matters, as the parser refuses 2024-3-7. A four-digit year gives 20 characters,
  // which fit with their terminator.
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", time.year, time.month, time.day, time.hour,
                time.minute, time.second);
  return text;
}

TEST(ServerTimeReply, OnlyAUtcTimeInItsOneFormReads) {
  struct Case {
    const char* reply;
    bool reads;
  };
  // 29 February reads in 2024 but not in 2023, and hour 24 and year 0 do not exist. The rest
  // differ in form: a space for the T, no Z, an offset, missing zeros, a trailing newline, or a
  // minus sign where a digit belongs, which a lenient number reader would accept.
  const Case cases[] = {
      {"2024-03-07T09:05:00Z", true},   {"0001-01-01T00:00:00Z", true},  {"2024-02-29T23:59:59Z", true},
      {"2023-02-29T10:00:00Z", false},  {"2024-03-07T24:00:00Z", false}, {"2024-03-07 09:05:00Z", false},
      {"2024-03-07T09:05:00", false},   {"2024-03-07T09:05:00+01:00", false}, {"2024-3-7T9:05:00Z", false},
      {"0000-01-01T00:00:00Z", false},  {"<html>down</html>", false},    {"", false},
      {"2024-03-07T09:05:00Z\n", false}, {"-024-03-07T09:05:00Z", false},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseServerTime(c.reply).has_value(), c.reads) << c.reply;

  // Calendar arithmetic only: across a leap day and a year's end the difference is exact.
  const auto before = *ParseServerTime("2023-12-31T23:00:00Z");
  const auto after = *ParseServerTime("2024-03-01T01:00:00Z");
  // From 31 December 23:00, the 31 days of January and 29 of February lead to 29 February 23:00,
  // and two more hours to 1 March 01:00.
  EXPECT_EQ(after - before, (31 + 29) * 24 * kHour * 1000 + 2 * kHour * 1000);
  EXPECT_EQ(ToDateTime(after), (DateTime{2024, 3, 1, 1, 0, 0}));
  // Instants count from this moment, so it is zero.
  EXPECT_EQ(ToServerInstant(DateTime{1, 1, 1, 0, 0, 0}), 0);
}

TEST(ServerTimePageSetting, OnlyHttpsOrLoopbackHttpIsAsked) {
  struct Case {
    const char* address;
    const char* asked;  // null: refused
  };
  const Case cases[] = {
      {"https://time.example.org", "https://time.example.org/date.php"},
      {"https://time.example.org/", "https://time.example.org/date.php"},
      {"http://127.0.0.1:8099", "http://127.0.0.1:8099/date.php"},
      {"http://localhost:8099/", "http://localhost:8099/date.php"},
      {"http://time.example.org", nullptr},
      {"http://127.0.0.1@time.example.org", nullptr},
      {"ftp://127.0.0.1", nullptr},
  };
  for (const auto& c : cases) {
    Platform::DesktopSettings::SetForTests(std::string(ServerTimePage::kAddressSetting), c.address);
    const auto asked = ServerTimePage::Address();
    if (c.asked) {
      EXPECT_EQ(asked, std::optional<std::string>(c.asked)) << c.address;
    } else {
      EXPECT_FALSE(asked) << c.address;
    }
  }
  // These are plain tests without the fixture whose destructor clears the settings, so it is done
  // here; it also leaves no address and the default time-out for the two checks that follow.
  Platform::DesktopSettings::ClearForTests();
  EXPECT_FALSE(ServerTimePage::Address());
  EXPECT_EQ(ServerTimePage::Timeout(), 30s);
}

TEST(GarageProduction, YieldsRoundHalvesToEvenAndStayInRange) {
  struct Case {
    float perLevel;
    std::int32_t base;
    std::int32_t level;
    std::int32_t yield;
  };
  // The yield is base + perLevel * level: 12.5 goes down to 12 and 17.5 up to 18, each to the even
  // neighbour, and 1.5 goes to 2. The last case comes to 15,000,000,000 and is held at the largest
  // 32-bit value instead of overflowing.
  const Case cases[] = {
      {2.5f, 10, 1, 12}, {2.5f, 10, 3, 18}, {0.5f, 1, 1, 2}, {0.5f, 1, 2, 2}, {0.0f, 0, 4, 0},
      {3.0e9f, 0, 5, 2147483647},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GarageStatistics::Production(c.perLevel, c.base, c.level), c.yield) << c.perLevel << " x " << c.level;
  }
}

// The panel under a garage room, asking a server-time page on 127.0.0.1 whose clock the test moves.
class GarageStatisticsTest : public GarageTesting::GarageTest {
 protected:
  static constexpr std::int64_t kStart = 63'845'000'000;  // 2024 on the page's clock, in seconds

  // The page reads peerNow when a request comes, so a test changes the time by storing a new
  // value. The address is set here because a panel asks as soon as it runs; the base fixture's
  // destructor clears it.
  GarageStatisticsTest() {
    peerNow = kStart;
    peer.Respond("GET", "/date.php", [this](const TestPeers::RecordedRequest&) {
      return HttpReply::Text(UtcText(peerNow.load()));
    });
    Platform::DesktopSettings::SetForTests(std::string(ServerTimePage::kAddressSetting), peer.Url("/"));
  }

  // The room, then the panel below the garage screen with its texts and buttons.
  GarageStatistics& MakePanel(const std::function<void(GarageStatistics&)>& tune = {}) {
    // The room is made once and kept, so that a test can upgrade the same room that the panel
    // follows.
    if (!view) view = &MakeView();
    auto& object = Engine::SceneObject::Create("Production");
    object.Transform().SetParent(&carWindow->Transform(), false);
    // Kept inactive until its fields are filled, so the panel does not start with missing texts
    // and buttons.
    object.SetActive(false);
    auto& panel = object.AddComponent<GarageStatistics>();
    const auto text = [&](const char* name) -> Engine::Text* {
      auto& child = Engine::SceneObject::Create(name);
      child.Transform().SetParent(&object.Transform(), false);
      return &child.AddComponent<Engine::Text>();
    };
    panel.coinsToCollect = text("Coins");
    panel.gemsToCollect = text("Gems");
    panel.coinsProductionText = text("CoinsYield");
    panel.gemsProductionText = text("GemsYield");
    panel.durationInHoursText = text("Period");
    panel.connectedView = &Engine::SceneObject::Create("Connected");
    panel.notConnectedView = &Engine::SceneObject::Create("NotConnected");
    panel.coinProductionProgress = &Engine::SceneObject::Create("CoinFill").AddComponent<Engine::Image>();
    panel.gemProductionProgress = &Engine::SceneObject::Create("GemFill").AddComponent<Engine::Image>();
    panel.collectButton = &Engine::SceneObject::Create("Collect").AddComponent<Engine::Button>();
    panel.upgradeButton = &Engine::SceneObject::Create("Upgrade").AddComponent<Engine::Button>();
    // With nothing added per level the yield is the base at every garage level, so the expected
    // amounts depend on time alone unless a test tunes this.
    panel.baseCoinProduction = 100;
    panel.coinsPerLevel = 0.0f;
    panel.baseGemsProduction = 1;
    panel.gemsPerLevel = 0.0f;
    // Runs after the defaults, so it can replace them, and before the panel is switched on. Remote
    // values are applied later still and win over both.
    if (tune) tune(panel);
    object.SetActive(true);
    return panel;
  }

  // Counts requests that have arrived, answered or not, so a hung one counts too.
  std::size_t Asked() const { return peer.RequestsTo("/date.php").size(); }
  bool StepUntilAsked(std::size_t count) { return StepUntilAnswered([&] { return Asked() >= count; }); }
  // A missing text reads as a question mark, which matches no expected amount and fails the
  // comparison instead of crashing.
  std::string Shown(const Engine::Ref<Engine::Text>& text) const { return text ? text->GetText() : "?"; }
  static bool Interactable(const Engine::Ref<Engine::Button>& button) { return button && button->Interactable(); }
  static std::string Saved(std::string_view key) { return Engine::Prefs::GetString(std::string(key), ""); }
  // The form in which collection times are kept in prefs, for comparing with Saved.
  static std::string SavedTime(std::int64_t seconds) { return ToDateTime(seconds * 1000).ToSavedText(); }

  // The panel's first check answered and the garage screen shown, so the panel fetches again.
  GarageStatistics& ShowConnectedPanel(const std::function<void(GarageStatistics&)>& tune = {}) {
    auto& panel = MakePanel(tune);
    EXPECT_TRUE(StepUntilAnswered([&] { return panel.IsConnected(); }));
    // Counted before the screen is shown, so that the request made by showing it ends the wait.
    // Counted afterwards, it could already include that request, and the wait would last until the
    // next fetch.
    const auto before = Asked();
    ShowGarage();
    EXPECT_TRUE(StepUntilAnswered([&] { return Asked() > before && panel.connectedView->ActiveSelf(); }));
    return panel;
  }

  HttpPeer peer;
  std::atomic<std::int64_t> peerNow{0};
  GaradgeView* view = nullptr;
};

TEST_F(GarageStatisticsTest, TheFirstAnswerStartsTheClockAtTheServerTime) {
  MakeGarageScene();
  auto& panel = MakePanel();
  ASSERT_TRUE(StepUntilAnswered([&] { return panel.IsConnected(); }));
  // This key marks the clock as started; tests that write it beforehand skip the first start.
  EXPECT_EQ(Engine::Prefs::GetInt(std::string(GarageStatistics::kShownBeforeKey), 0), 1);
  EXPECT_EQ(Saved(GarageStatistics::kCollectedCoinsKey), SavedTime(kStart));
  EXPECT_EQ(Saved(GarageStatistics::kCollectedGemsKey), SavedTime(kStart));
  EXPECT_TRUE(panel.connectedView->ActiveSelf());
  EXPECT_FALSE(panel.notConnectedView->ActiveSelf());

  // With the screen closed and the clock started, nothing more is asked.
  Step(400, kFrame);
  // The 400 frames are 20 s, twice the ten-second interval, so a repeating fetch would have shown
  // itself.
  EXPECT_EQ(Asked(), 1u);
}

TEST_F(GarageStatisticsTest, WithTheScreenShownTheTimeIsAskedAgainEveryTenSeconds) {
  MakeGarageScene();
  auto& panel = ShowConnectedPanel();
  const auto asked = Asked();
  Step(100, kFrame);  // 5 s of frames between fetches
  // A hundred frames of 0.05 s are 5 s; the tolerance is about one frame, for where in a frame the
  // answer arrived.
  EXPECT_NEAR(panel.PassedLocalSeconds(), 5.0f, 0.06f);
  EXPECT_EQ(Asked(), asked);
  ASSERT_TRUE(StepUntilAsked(asked + 1));
  // A new answer sets the local seconds back to zero. Without that, they would be added on top of
  // the newer server time and counted twice.
  EXPECT_TRUE(StepUntilAnswered([&] { return panel.PassedLocalSeconds() < 1.0f; }));
}

TEST_F(GarageStatisticsTest, AReplyThatIsNotADateCountsAsNotConnectedAndStartsNothing) {
  peer.Reply("GET", "/date.php", HttpReply::Text("<html>maintenance</html>"));
  MakeGarageScene();
  auto& panel = MakePanel();
  ASSERT_TRUE(StepUntilAsked(1));
  // The screen has not been shown, so this second request comes from the retry and not from
  // opening the garage.
  ASSERT_TRUE(StepUntilAsked(2)) << "a failed check is tried again while the clock has not started";
  EXPECT_FALSE(panel.IsConnected());
  EXPECT_FALSE(panel.ServerTimeNow());
  // A failed check must leave no trace in prefs: a saved mark or time would make production count
  // from a moment the server never gave.
  EXPECT_FALSE(Engine::Prefs::HasKey(std::string(GarageStatistics::kShownBeforeKey)));
  EXPECT_FALSE(Engine::Prefs::HasKey(std::string(GarageStatistics::kCollectedCoinsKey)));
  EXPECT_FALSE(panel.connectedView->ActiveSelf());
  EXPECT_TRUE(panel.notConnectedView->ActiveSelf());
  EXPECT_TRUE(Logged(Engine::LogKind::Warning, "not a UTC time"));

  ShowGarage();
  // Opening the screen without a server time shows zeros and locks both buttons, since nothing can
  // be worked out yet.
  EXPECT_EQ(Shown(panel.coinsToCollect), "0");
  EXPECT_EQ(Shown(panel.gemsToCollect), "0");
  EXPECT_FALSE(Interactable(panel.collectButton));
  EXPECT_FALSE(Interactable(panel.upgradeButton));

  // A readable time later starts the clock there.
  peer.Respond("GET", "/date.php", [this](const TestPeers::RecordedRequest&) { return HttpReply::Text(UtcText(peerNow)); });
  ASSERT_TRUE(StepUntilAnswered([&] { return panel.IsConnected(); }));
  // The clock starts at the first time that could be read, so the failed checks before it earn
  // nothing.
  EXPECT_EQ(Saved(GarageStatistics::kCollectedCoinsKey), SavedTime(kStart));
}

TEST_F(GarageStatisticsTest, AnErrorStatusCountsAsNotConnected) {
  peer.Reply("GET", "/date.php", HttpReply::Status(503));
  MakeGarageScene();
  auto& panel = MakePanel();
  // Waiting for the second request makes sure that the first was answered and judged, as a retry
  // follows a failure.
  ASSERT_TRUE(StepUntilAsked(2));
  EXPECT_FALSE(panel.IsConnected());
  EXPECT_FALSE(Engine::Prefs::HasKey(std::string(GarageStatistics::kShownBeforeKey)));
}

TEST_F(GarageStatisticsTest, AHungPageTimesOutIntoTheRetryCycle) {
  HttpReply hung = HttpReply::Text("2024-03-07T09:05:00Z");
  // Far longer than the test runs, so the page in effect never answers.
  hung.delay = 1h;
  peer.Reply("GET", "/date.php", hung);
  // Shortened from the default 30 s, because StepUntilAnswered gives up after ten seconds of wall
  // time.
  Platform::DesktopSettings::SetForTests(std::string(ServerTimePage::kTimeoutSetting), 0.3);
  MakeGarageScene();
  auto& panel = MakePanel();
  ASSERT_TRUE(StepUntilAsked(2)) << "the time-out fails the check and a new one follows";
  EXPECT_FALSE(panel.IsConnected());
  EXPECT_FALSE(Engine::Prefs::HasKey(std::string(GarageStatistics::kShownBeforeKey)));
  EXPECT_TRUE(Logged(Engine::LogKind::Warning, "Timeout"));
}

TEST_F(GarageStatisticsTest, OnceTheClockRunsHidingTheScreenStopsTheCheckThatHangs) {
  HttpReply hung = HttpReply::Text("2024-03-07T09:05:00Z");
  hung.delay = 1h;
  peer.Reply("GET", "/date.php", hung);
  // With the clock marked as started, the panel no longer has to retry while the screen is closed,
  // which is what the end of this test relies on.
  Engine::Prefs::SetInt(std::string(GarageStatistics::kShownBeforeKey), 1);
  MakeGarageScene();
  auto& panel = MakePanel();
  ASSERT_TRUE(StepUntilAsked(1));
  ShowGarage();
  ASSERT_TRUE(StepUntilAsked(2)) << "showing the screen starts a new check in place of the pending one";
  carWindow->Hide();
  // Ten seconds of frames with the screen hidden: neither the stopped check nor a retry may add a
  // third request.
  Step(200, kFrame);
  EXPECT_EQ(Asked(), 2u);
  EXPECT_FALSE(panel.IsConnected());
  EXPECT_TRUE(panel.notConnectedView->ActiveSelf());
}

TEST_F(GarageStatisticsTest, APeriodOfZeroIsRefusedFromTheSceneAndFromRemoteValues) {
  // Remote values arrive as text. The zero period and the two negative coin values must be refused
  // one by one, while the two valid gem values in the same set are still taken.
  MakeGarageScene(R"({"garage_production_duration": "0", "garage_base_coins": "-5", "garage_coins_perLevel": "-1.5",
                      "garage_gems_perLevel": "0.25", "garage_base_gems": "3"})");
  auto& panel = MakePanel([](GarageStatistics& tuned) {
    tuned.SetDurationInHours(0);
    tuned.SetDurationInHours(-3);
  });
  // Neither the setter's 0 and -3 nor the remote 0 replaces the period of 8 hours. The elapsed
  // time is divided by it, so zero would leave no usable share.
  EXPECT_EQ(panel.durationInHours(), 8);
  EXPECT_EQ(panel.baseCoinProduction, 100);
  EXPECT_EQ(panel.coinsPerLevel, 0.0f);
  EXPECT_EQ(panel.gemsPerLevel, 0.25f);
  EXPECT_EQ(panel.baseGemsProduction, 3);
  EXPECT_TRUE(Logged(Engine::LogKind::Warning, "period of 0 hours is refused"));
  EXPECT_TRUE(Logged(Engine::LogKind::Warning, "\"garage_production_duration\" = 0 is refused"));
  EXPECT_TRUE(Logged(Engine::LogKind::Warning, "\"garage_coins_perLevel\" = -1.5 is refused"));

  // Production still runs over the kept period.
  ASSERT_TRUE(StepUntilAnswered([&] { return panel.IsConnected(); }));
  // Moved before the screen is shown, so the fetch that showing it starts already brings the later
  // time.
  peerNow = kStart + 2 * kHour;
  ShowGarage();
  ASSERT_TRUE(StepUntilAnswered([&] { return panel.ServerTimeNow() == (kStart + 2 * kHour) * 1000; }));
  Step(1, kFrame);
  // Two of eight hours give a quarter of the 100 coins.
  EXPECT_EQ(Shown(panel.coinsToCollect), "25");
  EXPECT_EQ(Shown(panel.durationInHoursText), "/8H");
}

TEST_F(GarageStatisticsTest, ProductionFollowsThePagesClockUpToOnePeriodAndCollectingPaysWholeUnits) {
  MakeGarageScene();
  auto& panel = ShowConnectedPanel([](GarageStatistics& tuned) { tuned.baseGemsProduction = 2; });
  EXPECT_EQ(Shown(panel.coinsToCollect), "0");
  EXPECT_EQ(Shown(panel.coinsProductionText), "+100");
  EXPECT_EQ(Shown(panel.durationInHoursText), "/8H");
  EXPECT_FALSE(Interactable(panel.collectButton));
  EXPECT_TRUE(Interactable(panel.upgradeButton));

  // Moves the page's clock and waits until the panel holds exactly that time, then runs one more
  // frame so the texts and fills are redrawn from it. A failed ASSERT leaves just this lambda, and
  // the test goes on.
  const auto answerAt = [&](std::int64_t seconds) {
    peerNow = seconds;
    ASSERT_TRUE(StepUntilAnswered([&] { return panel.ServerTimeNow() == seconds * 1000; }));
    Step(1, kFrame);
  };
  // A quarter of the period gives 25 whole coins with nothing left over, so the coin fill is
  // empty. Of 2 gems it gives 0.5, shown as 0 with the fill at half. One whole unit of either
  // currency is enough to unlock collecting.
  answerAt(kStart + 2 * kHour);
  EXPECT_EQ(Shown(panel.coinsToCollect), "25");
  EXPECT_NEAR(panel.coinProductionProgress->fillAmount, 0.0f, 0.01f);
  EXPECT_EQ(Shown(panel.gemsToCollect), "0");
  EXPECT_NEAR(panel.gemProductionProgress->fillAmount, 0.5f, 0.01f);
  EXPECT_TRUE(Interactable(panel.collectButton));
  EXPECT_NEAR(Engine::Prefs::GetFloat(std::string(GarageStatistics::kCoinsProducedKey), 0.0f), 25.0f, 0.1f);

  // Nine hours would be 112.5 coins, but the elapsed share stops at one full period.
  answerAt(kStart + 9 * kHour);
  EXPECT_EQ(Shown(panel.coinsToCollect), "100") << "one period's yield at most";
  EXPECT_EQ(Shown(panel.gemsToCollect), "2");

  // Collecting pays both, and each currency's clock restarts at the server time plus local seconds.
  const auto cash = player->Cash();
  const auto gems = player->Gems();
  panel.CollectCurrencies();
  EXPECT_EQ(player->Cash(), cash + 100);
  EXPECT_EQ(player->Gems(), gems + 2);
  const auto collectedAt = DateTime::FromSavedText(Saved(GarageStatistics::kCollectedCoinsKey));
  ASSERT_TRUE(collectedAt);
  // Back from milliseconds to seconds past the last server time. It may not be negative, and it
  // stays under the ten seconds after which a new fetch would have replaced that time.
  const auto since = ToServerInstant(*collectedAt) / 1000 - (kStart + 9 * kHour);
  EXPECT_GE(since, 0);
  EXPECT_LE(since, 10) << "the server time plus the local seconds since it came";
  Step(1, kFrame);
  EXPECT_EQ(Shown(panel.coinsToCollect), "0");

  // A server clock that goes back before the collection shows nothing, not a negative amount.
  answerAt(kStart + 8 * kHour);
  EXPECT_EQ(Shown(panel.coinsToCollect), "0");
  EXPECT_FALSE(Interactable(panel.collectButton));
}

TEST_F(GarageStatisticsTest, CollectingCoinsLeavesTheGemClockRunning) {
  MakeGarageScene();
  auto& panel = ShowConnectedPanel([](GarageStatistics& tuned) { tuned.baseGemsProduction = 2; });
  peerNow = kStart + 2 * kHour;  // 25 coins, 0.5 gems
  ASSERT_TRUE(StepUntilAnswered([&] { return panel.ServerTimeNow() == (kStart + 2 * kHour) * 1000; }));
  Step(1, kFrame);
  // Taken before collecting, to compare with afterwards. Half a gem pays nothing, and restarting
  // its clock would throw away the two hours already earned.
  const auto gemsClock = Saved(GarageStatistics::kCollectedGemsKey);
  panel.CollectCurrencies();
  EXPECT_EQ(Saved(GarageStatistics::kCollectedGemsKey), gemsClock);
  EXPECT_NE(Saved(GarageStatistics::kCollectedCoinsKey), SavedTime(kStart));
  Step(1, kFrame);
  EXPECT_EQ(Shown(panel.coinsToCollect), "0");
  // The half gem is still there after the coins were paid and their clock restarted.
  EXPECT_NEAR(panel.gemProductionProgress->fillAmount, 0.5f, 0.01f);
}

TEST_F(GarageStatisticsTest, AGarageUpgradePaysAtTheOldRateBeforeTheNewOne) {
  MakeGarageScene();
  auto& panel = ShowConnectedPanel([](GarageStatistics& tuned) {
    tuned.baseCoinProduction = 2;
    tuned.baseGemsProduction = 1;
    tuned.gemsPerLevel = 1.0f;
    tuned.SetDurationInHours(10);
  });
  peerNow = kStart + 6 * kHour;  // 1.2 coins and 0.6 gems at the old rate
  // The panel must hold the six-hour time before the upgrade, as the payment is worked out from
  // the time it knows.
  ASSERT_TRUE(StepUntilAnswered([&] { return panel.ServerTimeNow() == (kStart + 6 * kHour) * 1000; }));
  Step(1, kFrame);
  // The price of the upgrade. It is added before the cash is noted, so the cash can change through
  // the payment alone.
  player->AddGems(1);
  const auto cash = player->Cash();
  ASSERT_TRUE(view->Upgrade());
  // Of the 1.2 coins the whole one is paid, without a call to CollectCurrencies: the upgrade
  // itself makes the panel settle.
  EXPECT_EQ(player->Cash(), cash + 1);
  // The base of 1 plus 1 for the new level 1.
  EXPECT_EQ(panel.GemsProduction(), 2);
  // The 0.6 gems were less than a whole one, so they were not paid and their clock kept running: 6
  // of 10 hours at the new yield of 2 is 1.2.
  EXPECT_NEAR(panel.gemsProduced(), 1.2f, 0.02f) << "the gems' elapsed share at the new rate";
}

TEST_F(GarageStatisticsTest, AnUnreadableCollectionTimeStartsFromTheNextServerTime) {
  Engine::Prefs::SetInt(std::string(GarageStatistics::kShownBeforeKey), 1);
  // The clock counts as started but this time cannot be read, so the coins have no starting point,
  // while the gem time beside it is valid.
  Engine::Prefs::SetString(std::string(GarageStatistics::kCollectedCoinsKey), "yesterday");
  Engine::Prefs::SetString(std::string(GarageStatistics::kCollectedGemsKey), SavedTime(kStart - 4 * kHour));
  MakeGarageScene();
  auto& panel = ShowConnectedPanel();
  // The coin time is replaced by the page's present time, so the coins begin at zero instead of
  // paying for an unknown span.
  EXPECT_EQ(Saved(GarageStatistics::kCollectedCoinsKey), SavedTime(kStart));
  EXPECT_EQ(Shown(panel.coinsToCollect), "0");
  // Four of eight hours at one gem a period; repairing the coin time must not reset this one.
  EXPECT_NEAR(panel.gemProductionProgress->fillAmount, 0.5f, 0.01f) << "the saved gem second still counts";
}

}  // namespace

namespace {

// The local server of tools/ answers the page with its clock moved ahead, and the panel reads it.
TEST_F(GarageStatisticsTest, TheLocalServersPageStartsTheClockWhereItsClockStands) {
  PromoServer::PromoServerCore core(PromoServer::Catalogue{});
  core.SetClock([] { return std::chrono::system_clock::from_time_t(1709802300); });  // 2024-03-07 09:05:00 UTC
  core.SetClockOffset(std::chrono::hours(5));
  EXPECT_EQ(core.ServerTime(), "2024-03-07T14:05:00Z");
  // Passes the request on to the server's own handler and returns its body and status, so the
  // panel reads what that code really writes.
  peer.Respond("GET", "/date.php", [&core](const TestPeers::RecordedRequest& request) {
    const auto answer = core.Handle({request.method, request.path, request.body}, "http://127.0.0.1");
    return HttpReply::Text(answer.body, answer.status);
  });
  MakeGarageScene();
  auto& panel = MakePanel();
  ASSERT_TRUE(StepUntilAnswered([&] { return panel.IsConnected(); }));
  // The saved form has commas and no zero padding, unlike the page's text; 14 is hour 9 plus the
  // offset of 5.
  EXPECT_EQ(Saved(GarageStatistics::kCollectedCoinsKey), "2024,3,7,14,5,0");
}

}  // namespace
