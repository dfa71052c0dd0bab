/*
 * Follows ad impressions from the tracker to a local HTTP peer and to the analytics and social
 * SDKs. Each tracked record joins a queue saved in the preferences and leaves it once the
 * collector gives a final answer; the revenue adds up to a lifetime total whose thresholds send
 * events. The peer's scripted replies decide between dropping and retrying. Game time, the manual
 * wall clock and real time are moved separately, so retry waits, timestamps and network delays can
 * be checked apart. Restarts are played by shutting the world down, forgetting the SDK and
 * starting in a new world over the same preferences.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/clock.h"
#include "engine/storage/prefs.h"
#include "sdk/ads/impressions/ad_impression_tracker.h"
#include "sdk/ads/providers/mediation_ads_provider.h"
#include "tests/peers/http_peer.h"
#include "tests/sdk/sdk_fixture.h"

namespace SdkTesting {
namespace {

using Tallwick::Zestplay::AdImpressionTracker;
using Tallwick::Zestplay::MediationAdsProvider;
using TestPeers::HttpPeer;
using TestPeers::HttpReply;

constexpr const char* kPath = "/send-data/desktopmediation/v1";
const HttpReply kOk = HttpReply::Json(R"({"status": "ok"})");

class ImpressionsTest : public SdkTest {
 protected:
  // Needs a started SDK whose provider is a MediationAdsProvider, since the result of the cast is
  // dereferenced. Fetch it again after a restart instead of keeping the reference, because the
  // tracker belongs to the run.
  AdImpressionTracker& Tracker() const {
    return *dynamic_cast<MediationAdsProvider*>(QKSDK::Instance()->AdsProvider())->ImpressionTracker();
  }
  // Without this call no collector is set and records only pile up in the queue. The address may
  // also change after the start: a later Track picks up the new one.
  void UseCollector() { Platform::DesktopSettings::SetForTests("sdk.impressionCollector", peer_.Url("")); }

  // Lets the HTTP exchange and its answer come back with game time all but standing still.
  template <typename Predicate>
  bool Settle(Predicate done) {
    // The limit is in real time because the exchange runs over a real socket. Each round moves the
    // game by only 0.001 seconds, so a retry wait of a second or more does not normally run out
    // while a test is waiting for an answer.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Step(1, 0.001);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  static nlohmann::json Body(const TestPeers::RecordedRequest& request) { return nlohmann::json::parse(request.body); }
  // The default data stands in for what a network reports with an impression; tests that check the
  // order of records pass their own marker instead.
  void Track(double revenue, nlohmann::json data = {{"adUnit", "interstitial"}}) {
    Tracker().TrackImpression(data, Platform::DesktopMediationSdk::kName, revenue);
  }
  std::vector<std::string> RevenueEvents() const {
    std::vector<std::string> out;
    for (const auto& name : AnalyticsEvents()) {
      // Searching backwards from position 0 can only match at the start, which makes this a prefix
      // test.
      if (name.rfind("ad_revenue_over_", 0) == 0) out.push_back(name);
    }
    return out;
  }
  static std::vector<std::string> SocialEvents() {
    std::vector<std::string> out;
    // std::get throws if the first argument is not a string, so a call of another shape fails the
    // test instead of being skipped.
    for (const auto& record : SocialCalls("LogAppEvent")) out.push_back(std::get<std::string>(record.arguments.at(0)));
    return out;
  }

  // One peer serves the whole test, restarts included, so its request log runs on across them.
  // Tests that restart note the count first and index from there.
  HttpPeer peer_;
};

TEST_F(ImpressionsTest, ARecordCarriesTheNetworksDataAndTheSdksFieldsAndGoesToItsPath) {
  peer_.Reply("POST", kPath, kOk);
  UseCollector();
  Engine::ManualClock clock(Engine::Clock::WallTime(std::chrono::seconds(1700000000)));
  StartAds(ConsentStatus::Granted);
  QKSDK::ShowInterstitial("Menu");
  ASSERT_TRUE(StepUntil([&] { return peer_.RequestCount() == 1 || !Tracker().Queue().empty(); }));
  // The record exists by now, so its event_timestamp stays at 1700000000. The upload may be
  // stamped before or after this step of five seconds, which is why two values are accepted for
  // request_timestamp.
  clock.Advance(std::chrono::seconds(5));
  ASSERT_TRUE(peer_.WaitForRequests(1));
  const auto request = peer_.RequestsTo(kPath).at(0);
  EXPECT_EQ(request.Header("Content-Type"), "application/json");
  const auto body = Body(request);
  EXPECT_EQ(body["ad_mediation"], Platform::DesktopMediationSdk::kName);
  EXPECT_EQ(body["app_id"], "com.tests.app");
  EXPECT_EQ(body["server_version"], "v1");
  EXPECT_EQ(body["event_timestamp"], "1700000000");
  EXPECT_TRUE(body["request_timestamp"] == "1700000000" || body["request_timestamp"] == "1700000005");
  EXPECT_EQ(body["desktopattribution_id"], Platform::DesktopAttributionSdk::Instance().GetDeviceId());
  EXPECT_EQ(body["adUnit"], "interstitial") << "the network's own data goes as it is";
  EXPECT_EQ(body["placement"], "Menu");
  EXPECT_DOUBLE_EQ(body["revenue"].get<double>(), 0.01);
  ASSERT_TRUE(Settle([&] { return Tracker().Queue().empty(); }));
  EXPECT_FALSE(Engine::Prefs::HasKey(AdImpressionTracker::kQueueKey)) << "an empty queue deletes its key";
  EXPECT_TRUE(Logged(Engine::LogKind::Info, std::string(AdImpressionTracker::kOkMessage)));
}

TEST_F(ImpressionsTest, WithoutAGrantedAnalyticsAnswerTheRecordGoesWithoutTheDeviceIdentifier) {
  peer_.Reply("POST", kPath, kOk);
  UseCollector();
  StartAds(ConsentStatus::Denied);
  Track(0.01);
  ASSERT_TRUE(peer_.WaitForRequests(1));
  const auto body = Body(peer_.Requests().at(0));
  EXPECT_FALSE(body.contains("desktopattribution_id"));
  // The queue is read before any Settle, while the record is still in it; it leaves once the
  // collector's answer has been handled.
  EXPECT_FALSE(Tracker().Queue().front().contains("desktopattribution_id")) << "nor is it kept in the saved queue";
}

// One row of impressions and the events they must cause. The two lists differ because the
// analytics thresholds must be passed while the social steps need only be reached: a total of
// exactly 0.1 gives no ad_revenue_over_0_1 but does give ad_revenue_0_10_usd.
struct RevenueCase {
  const char* name;
  std::vector<double> impressions;
  std::vector<std::string> overEvents;
  std::vector<std::string> socialEvents;
};
void PrintTo(const RevenueCase& c, std::ostream* out) { *out << c.name; }

class RevenueStepsTest : public ImpressionsTest, public ::testing::WithParamInterface<RevenueCase> {};

TEST_P(RevenueStepsTest, ThresholdsLogOncePerInstallationAndEachSocialStepItsOwnEvent) {
  // The content does not matter, only that a configuration is loaded: social steps are held back
  // until then. With the social tracking key absent, no purchases are expected either.
  WriteRemote(R"({"unrelated": "1"})");
  StartAds();
  ASSERT_TRUE(StepUntil([this] { return RemoteService()->IsRemoteConfigLoaded(); }));
  for (double revenue : GetParam().impressions) Track(revenue);
  Step(1);
  EXPECT_EQ(RevenueEvents(), GetParam().overEvents);
  EXPECT_EQ(SocialEvents(), GetParam().socialEvents);
}

// TwoSmallOnes shows that the total counts and not the single impression: 0.05 stays below the
// first threshold and 0.05 + 0.06 = 0.11 passes it. In OneLargeOne the second impression lifts the
// total from 0.05 to 0.35, and the three thresholds crossed on the way each send their event.
// PastOneAndTwo ends at 2.5, yet the app events stop at the fifth step.
INSTANTIATE_TEST_SUITE_P(
    Cases, RevenueStepsTest,
    ::testing::Values(RevenueCase{"TwoSmallOnes", {0.05, 0.06}, {"ad_revenue_over_0_1"}, {"ad_revenue_0_10_usd"}},
                      RevenueCase{"OneLargeOne",
                                  {0.05, 0.30},
                                  {"ad_revenue_over_0_1", "ad_revenue_over_0_2", "ad_revenue_over_0_3"},
                                  {"ad_revenue_0_10_usd", "ad_revenue_0_20_usd", "ad_revenue_0_30_usd"}},
                      RevenueCase{"ExactlyATenth", {0.1}, {}, {"ad_revenue_0_10_usd"}},
                      RevenueCase{"PastOneAndTwo",
                                  {2.5},
                                  {"ad_revenue_over_0_1", "ad_revenue_over_0_2", "ad_revenue_over_0_3", "ad_revenue_over_0_4",
                                   "ad_revenue_over_0_5", "ad_revenue_over_1", "ad_revenue_over_2"},
                                  {"ad_revenue_0_10_usd", "ad_revenue_0_20_usd", "ad_revenue_0_30_usd", "ad_revenue_0_40_usd",
                                   "ad_revenue_0_50_usd"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImpressionsTest, StepsPastSixCountAsPurchasesWhenSocialTrackingIsOnInAnyLetterCase) {
  WriteRemote(R"({"SOCIAL_TRACKING_IMPRESSION": "true"})");
  StartAds();
  ASSERT_TRUE(StepUntil([this] { return RemoteService()->IsRemoteConfigLoaded(); }));
  ASSERT_TRUE(Platform::DesktopSocialSdk::Instance().IsInitialized());
  // A total of 0.55 completes five steps of 0.1, hence five purchases besides the five app events.
  // The next 0.1 brings it to 0.65 and completes the sixth step, which logs a purchase of 0.1 USD
  // and no app event.
  Track(0.55);
  const auto purchasesBefore = SocialCalls("LogPurchase").size();
  EXPECT_EQ(purchasesBefore, 5u) << "one per step reported";
  Track(0.1);
  EXPECT_EQ(SocialEvents().size(), 5u) << "no app event from step 6 on";
  const auto purchases = SocialCalls("LogPurchase");
  ASSERT_EQ(purchases.size(), 6u);
  EXPECT_DOUBLE_EQ(std::get<double>(purchases.back().arguments.at(0)), 0.1);
  EXPECT_EQ(std::get<std::string>(purchases.back().arguments.at(1)), "USD");
}

TEST_F(ImpressionsTest, SocialStepsWaitForTheRemoteConfigurationAndTheLifetimeRevenueSurvivesARestart) {
  StartAds();  // no remote configuration is loaded
  // The total still grows and is saved while the social steps wait. The next impression after the
  // fetch, which makes it 0.26, sends both steps that were missed.
  Track(0.25);
  EXPECT_TRUE(SocialEvents().empty());
  EXPECT_EQ(RevenueEvents(), (std::vector<std::string>{"ad_revenue_over_0_1", "ad_revenue_over_0_2"}));
  EXPECT_EQ(Engine::Prefs::GetString(AdImpressionTracker::kLifetimeRevenueKey, ""), "0.25");

  WriteRemote(R"({"unrelated": "1"})");
  Fetch();
  Track(0.01);
  EXPECT_EQ(SocialEvents(), (std::vector<std::string>{"ad_revenue_0_10_usd", "ad_revenue_0_20_usd"}));

  // The next run starts from the saved revenue and its step.
  world_.Shutdown();
  // The order matters: the old world is shut down before the SDK is forgotten, and the new world
  // exists before the ads start. The preferences stay, and they are what carries the total and its
  // step over.
  ForgetSdk();
  Engine::World next;
  StartAds();
  EXPECT_DOUBLE_EQ(Tracker().LifetimeRevenue(), 0.26);
  // From 0.26 to 0.31 only the third step is new. The social list holds this run's calls alone,
  // while the analytics list still includes those of the first run.
  Track(0.05);
  EXPECT_EQ(SocialEvents(), (std::vector<std::string>{"ad_revenue_0_30_usd"}));
  EXPECT_EQ(RevenueEvents(), (std::vector<std::string>{"ad_revenue_over_0_1", "ad_revenue_over_0_2", "ad_revenue_over_0_3"}))
      << "the once-per-installation events of the first run are not sent again";
  next.Shutdown();
}

TEST_F(ImpressionsTest, AnUnreadableSavedRevenueStartsFromZero) {
  // A value that is no number must neither stop the start-up nor be taken for revenue: the total
  // begins at zero and an error is logged.
  Engine::Prefs::SetString(AdImpressionTracker::kLifetimeRevenueKey, "lots");
  StartAds();
  EXPECT_EQ(Tracker().LifetimeRevenue(), 0.0);
  EXPECT_TRUE(Logged(Engine::LogKind::Error, std::string(AdImpressionTracker::kUnreadableRevenueMessage)));
}

TEST_F(ImpressionsTest, ARefusingCollectorIsRetriedWithACubicDelayCappedAtAnHour) {
  peer_.ReplySequence("POST", kPath, {HttpReply::Status(503), HttpReply::Status(503), HttpReply::Status(429), kOk});
  UseCollector();
  StartAds();
  Track(0.01);
  for (int attempt = 1; attempt <= 3; ++attempt) {
    SCOPED_TRACE(attempt);
    ASSERT_TRUE(peer_.WaitForRequests(static_cast<std::size_t>(attempt)));
    ASSERT_TRUE(Settle([&] { return Tracker().FailCount() == static_cast<float>(attempt); }));
    // The wait is the cube of the failures so far: 1, 8 and 27 seconds for the three refusals. The
    // step to 0.25 seconds before the end must bring no request, and the further 0.35 seconds
    // carries the game 0.1 past it.
    const double wait = attempt * attempt * attempt;
    StepSeconds(wait - 0.25);
    // Gives a request sent too early the real time it needs to reach the peer, as the count below
    // could otherwise miss it.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(peer_.RequestCount(), static_cast<std::size_t>(attempt)) << "not before its wait";
    StepSeconds(0.35);
    ASSERT_TRUE(peer_.WaitForRequests(static_cast<std::size_t>(attempt + 1)));
  }
  ASSERT_TRUE(Settle([&] { return Tracker().Queue().empty(); }));
  EXPECT_EQ(Tracker().FailCount(), 0.0f);
  const auto requests = peer_.Requests();
  // Equal event timestamps show that the retries resend the queued record and do not create a new
  // one.
  EXPECT_EQ(Body(requests.front())["event_timestamp"], Body(requests.back())["event_timestamp"]) << "the same record";
}

// A final answer takes the record off the queue even when it is an error, so one bad record cannot
// block those behind it. Only 408, 429 and 500 among these cases keep it for another try.
TEST_F(ImpressionsTest, WhatTheCollectorAnswersDecidesWhetherTheRecordStays) {
  struct Case {
    const char* name;
    HttpReply reply;
    bool dropped;
    std::string log;
  };
  const std::vector<Case> cases = {
      {"created", HttpReply::Json(R"({"status": "ok"})", 201), true, std::string(AdImpressionTracker::kOkMessage)},
      {"a server error in the body", HttpReply::Json(R"({"status": "error", "message": "bad record"})"), true,
       std::string(AdImpressionTracker::kServerErrorMessage) + "bad record"},
      {"an unreadable body", HttpReply::Text("<html>"), true, std::string(AdImpressionTracker::kUnreadableAnswerMessage)},
      {"a permanent refusal", HttpReply::Status(400), true, std::string(AdImpressionTracker::kRefusedMessage)},
      {"gone", HttpReply::Status(410), true, std::string(AdImpressionTracker::kRefusedMessage)},
      {"a time-out", HttpReply::Status(408), false, ""},
      {"too many requests", HttpReply::Status(429), false, ""},
      {"a server failure", HttpReply::Status(500), false, ""},
  };
  UseCollector();
  StartAds();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    peer_.Reply("POST", kPath, c.reply);
    logs_.Clear();
    // The peer's count runs on through the cases, so each one waits for one request more than it
    // found.
    const std::size_t before = peer_.RequestCount();
    Track(0.001);
    ASSERT_TRUE(peer_.WaitForRequests(before + 1));
    if (c.dropped) {
      ASSERT_TRUE(Settle([&] { return Tracker().Queue().empty(); }));
      // The message's beginning gives the expected level: the accepting answer is logged as
      // information, the other dropping answers as errors.
      EXPECT_TRUE(logs_.Contains(c.log.rfind("AdImpressionTracker :: SendingImpressionData :: OK", 0) == 0 ? Engine::LogKind::Info
                                                                                                      : Engine::LogKind::Error,
                                 c.log));
    } else {
      ASSERT_TRUE(Settle([&] { return Tracker().FailCount() >= 1.0f; }));
      EXPECT_EQ(Tracker().Queue().size(), 1u);
      // Empties the queue for the next case. The first retry waits one second, so 1.1 seconds of
      // game time let it go out, now to an accepting peer.
      peer_.Reply("POST", kPath, kOk);
      StepSeconds(1.1);
      ASSERT_TRUE(Settle([&] { return Tracker().Queue().empty(); }));
    }
  }
}

TEST_F(ImpressionsTest, RecordsQueuedWhileOfflineGoOldestFirstOneAtATimeAfterARestart) {
  // The collector is down this run: the records stay in the saved queue.
  peer_.Reply("POST", kPath, HttpReply::Dropped());
  UseCollector();
  {
    Engine::ManualClock clock(Engine::Clock::WallTime(std::chrono::seconds(1000)));
    StartAds();
    // The marker travels in the record's own data and identifies it at the peer after the restart.
    Track(0.01, {{"order", 1}});
    clock.Advance(std::chrono::seconds(10));
    Track(0.01, {{"order", 2}});
    ASSERT_TRUE(Settle([&] { return Tracker().FailCount() >= 1.0f; }));
    EXPECT_EQ(Tracker().Queue().size(), 2u);
  }
  world_.Shutdown();
  ForgetSdk();
  peer_.Reply("POST", kPath, kOk);
  // Attempts of the first run may already be in the peer's log, so the second run's two uploads
  // are found at before and before + 1.
  const std::size_t before = peer_.RequestCount();
  Engine::World next;
  Engine::ManualClock later(Engine::Clock::WallTime(std::chrono::seconds(5000)));
  StartAds();
  ASSERT_TRUE(Settle([&] { return Tracker().Queue().empty(); }));
  const auto requests = peer_.Requests();
  ASSERT_EQ(requests.size(), before + 2);
  EXPECT_EQ(Body(requests[before])["order"], 1);
  EXPECT_EQ(Body(requests[before])["event_timestamp"], "1000");
  // The event time is kept from when the impression was tracked, 1000 and 1010, while the request
  // time is taken at the upload, by then 5000.
  EXPECT_EQ(Body(requests[before])["request_timestamp"], "5000");
  EXPECT_EQ(Body(requests[before + 1])["order"], 2);
  EXPECT_EQ(Body(requests[before + 1])["event_timestamp"], "1010");
  next.Shutdown();
}

TEST_F(ImpressionsTest, WithoutACollectorRecordsStayQueuedAndOneLineSaysSo) {
  StartAds();
  Track(0.01);
  Track(0.01);
  Step(5);
  EXPECT_EQ(Tracker().Queue().size(), 2u);
  // Two records but one line: the notice is not repeated for each record. Both stay in the
  // preferences for a run that has a collector.
  EXPECT_EQ(LoggedCount(std::string(AdImpressionTracker::kUploadsOffMessage)), 1u);
  EXPECT_TRUE(Engine::Prefs::HasKey(AdImpressionTracker::kQueueKey));
}

TEST_F(ImpressionsTest, OnlyHttpsOrPlainHttpToThisMachineIsUsed) {
  Platform::DesktopSettings::SetForTests("sdk.impressionCollector", "http://collector.example.org/base");
  StartAds();
  Track(0.01);
  Step(3);
  // A refused address loses nothing. The record stays queued just as if no collector were set, and
  // the warning names the setting.
  EXPECT_EQ(Tracker().Queue().size(), 1u);
  EXPECT_TRUE(Logged(Engine::LogKind::Warning, "the setting sdk.impressionCollector is refused"));

  // An https collector whose certificate cannot be checked fails like a connection that drops.
  HttpPeer secure(HttpPeer::Scheme::Https);
  secure.Reply("POST", kPath, kOk);
  Platform::DesktopSettings::SetForTests("sdk.impressionCollector", secure.Url(""));
  Track(0.01);
  ASSERT_TRUE(Settle([&] { return Tracker().FailCount() >= 1.0f; }));
  // Both records are still there: the one from the refused address and the one whose upload
  // failed.
  EXPECT_EQ(Tracker().Queue().size(), 2u);
}

TEST_F(ImpressionsTest, TheSavedQueueIsCappedAndAnUnreadableOneStartsEmpty) {
  nlohmann::json saved = nlohmann::json::array();
  // Fills the saved queue to its limit of 1000, numbered 0 to 999. The next record pushes out
  // number 0, so the front becomes 1 and the size stays the same.
  for (int i = 0; i < 1000; ++i) saved.push_back({{"order", i}});
  Engine::Prefs::SetString(AdImpressionTracker::kQueueKey, saved.dump());
  StartAds();
  ASSERT_EQ(Tracker().Queue().size(), 1000u);
  Track(0.01, {{"order", 1000}});
  EXPECT_EQ(Tracker().Queue().size(), 1000u);
  EXPECT_EQ(Tracker().Queue().front()["order"], 1) << "the oldest goes";
  EXPECT_EQ(Tracker().Queue().back()["order"], 1000);
  EXPECT_TRUE(Logged(Engine::LogKind::Warning, std::string(AdImpressionTracker::kQueueFullMessage)));

  world_.Shutdown();
  ForgetSdk();
  // The array breaks off after a complete first record. That record is not rescued: the whole
  // saved text is discarded and the queue starts empty.
  Engine::Prefs::SetString(AdImpressionTracker::kQueueKey, "[{\"order\": 1}, ");
  Engine::World next;
  StartAds();
  EXPECT_TRUE(Tracker().Queue().empty());
  EXPECT_TRUE(Logged(Engine::LogKind::Error, std::string(AdImpressionTracker::kUnreadableQueueMessage)));
  next.Shutdown();
}

}  // namespace
}  // namespace SdkTesting
