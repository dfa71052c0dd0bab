/*
 * Checks how the mediation ads provider loads, retries and shows interstitials, rewarded videos
 * and banners over the desktop ad network, and what it passes on to analytics and attribution.
 * Desktop settings script the network (fill, load time, revenue, rewards), and the tests then act
 * through QKSDK or the provider itself. Results are read from the recorded network calls, the
 * raised events and saved preferences. Time runs on two clocks: Step and StepSeconds move game
 * time, which the provider's delays use, while the network's late reward follows the real clock.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

#include "engine/scene/application.h"
#include "engine/storage/prefs.h"
#include "sdk/ads/impressions/ad_impression_tracker.h"
#include "sdk/ads/providers/mediation_ads_provider.h"
#include "tests/sdk/sdk_fixture.h"

namespace SdkTesting {
namespace {

using Tallwick::Zestplay::MediationAdsProvider;
using Fullscreen = Platform::DesktopMediationSdk::Fullscreen;

class AdsProviderTest : public SdkTest {
 protected:
  // Needs the ads provider to exist: a null provider, or one of another type, would be
  // dereferenced here. Tests that start the SDK without StartAds therefore wait before their first
  // use.
  MediationAdsProvider& Provider() const {
    return *dynamic_cast<MediationAdsProvider*>(QKSDK::Instance()->AdsProvider());
  }
  static Platform::DesktopMediationSdk& Network() { return Platform::DesktopMediationSdk::Instance(); }

  // Game time of each raise of the event.
  struct Times {
    std::vector<double> at;
    Engine::Connection connection;
  };
  // Times lives on the heap so that the handler's raw pointer stays good when the result is moved
  // to the caller. The caller has to keep the result for as long as the event may be raised.
  std::unique_ptr<Times> Record(Engine::Event<>& event) {
    auto times = std::make_unique<Times>();
    times->connection = event.Connect([t = times.get()] { t->at.push_back(Engine::Time::UnscaledTime()); });
    return times;
  }
};

TEST_F(AdsProviderTest, AnInterstitialLoadsByItselfShowsAtItsPlacementAndLoadsTheNextOneWhenClosed) {
  StartAds();
  ASSERT_TRUE(StepUntil([] { return Network().IsInterstitialReady(); }));
  EventCounter displayed(QKSDK::InterstitialDisplayEvent);
  EventCounter closed(QKSDK::InterstitialCloseEvent);
  EXPECT_TRUE(QKSDK::IsInterstitialReady("Menu"));
  QKSDK::ShowInterstitial("Menu");
  ASSERT_TRUE(StepUntil([&] { return displayed() == 1; }));
  EXPECT_EQ(Network().OnScreen(), Fullscreen::Interstitial);
  const auto ad = AnalyticsEventsNamed("ad");
  ASSERT_EQ(ad.size(), 1u);
  EXPECT_EQ(Parameter(ad[0], "ad_type"), "interstitial");
  EXPECT_EQ(Parameter(ad[0], "ad_location"), "Menu");

  QKSDK::ShowInterstitial("Menu");  // one on screen already: refused by the provider
  Step(2);
  EXPECT_EQ(MediationCalls("ShowInterstitial").size(), 1u);
  // Counted while the ad is still on screen, so the one further load is due to the close.
  const std::size_t loadsBefore = MediationCalls("LoadInterstitial").size();

  ASSERT_TRUE(Network().CloseFullscreen());
  ASSERT_TRUE(StepUntil([&] { return closed() == 1; }));
  EXPECT_EQ(MediationCalls("LoadInterstitial").size(), loadsBefore + 1) << "the next one loads at once";
}

TEST_F(AdsProviderTest, FailedInterstitialLoadsAreRetriedWithAGrowingDelayThatASuccessResets) {
  Platform::DesktopSettings::SetForTests("mediation.interstitial.fill", false);
  StartAds();
  // Each request with the number of failures before it: the n-th retry waits 2^(n/2) seconds.
  std::vector<std::pair<double, int>> requests;
  // The attempt number is read at the moment of the request, when it holds the failures that
  // decided the wait just ended.
  auto connection = Provider().GetInterstitialRequestEvent().Connect(
      [&] { requests.emplace_back(Engine::Time::UnscaledTime(), Provider().RetryInterstitialAttempt()); });
  // Small frames keep the overshoot small: the upper bound of 0.05 seconds below is five of them.
  constexpr double kFine = 0.01;
  // Up to 15 seconds of game time. The waits for attempts 1 to 3 take 1.41 + 2 + 2.83, about 6.24
  // seconds.
  for (int i = 0; i < 1500 && requests.size() < 4; ++i) Step(1, kFine);
  ASSERT_GE(requests.size(), 4u);
  for (std::size_t i = 0; i + 1 < requests.size(); ++i) {
    // The wait between two requests belongs to the later one. For attempt 3 that is 2^1.5, about
    // 2.83 seconds.
    const int attempt = requests[i + 1].second;
    const double expected = std::pow(2.0, 0.5 * attempt);
    const double gap = requests[i + 1].first - requests[i].first;
    EXPECT_GE(gap, expected) << "retry " << attempt;
    EXPECT_LT(gap, expected + 0.05) << "retry " << attempt;
    EXPECT_EQ(attempt, requests[i].second + 1);
  }
  EXPECT_NEAR(std::pow(2.0, 0.5 * 1), 1.41, 0.01);
  Platform::DesktopSettings::SetForTests("mediation.interstitial.fill", true);
  ASSERT_TRUE(StepUntil([] { return Network().IsInterstitialReady(); }, 800));
  EXPECT_EQ(Provider().RetryInterstitialAttempt(), 0) << "the next failure waits 1.41 seconds again";
}

TEST_F(AdsProviderTest, ALoadUnderWayIsNotRepeatedWithinFiveSeconds) {
  Platform::DesktopSettings::SetForTests("mediation.interstitial.loadSeconds", 1000);
  StartAds();
  ASSERT_TRUE(StepUntil([] { return MediationCalls("LoadInterstitial").size() == 1; }));
  StepSeconds(3.0);
  Provider().StartCachingInterstitial();
  EXPECT_EQ(MediationCalls("LoadInterstitial").size(), 1u);
  // This makes 3 + 3 = 6 seconds since the first request, past the 5-second limit; the call at 3
  // seconds was still within it.
  StepSeconds(3.0);
  Provider().StartCachingInterstitial();
  EXPECT_EQ(MediationCalls("LoadInterstitial").size(), 2u) << "a load that never answered is given up after 5 seconds";
}

TEST_F(AdsProviderTest, ACappedPlacementIsNotReadyAndItsShowLoadsInstead) {
  Platform::DesktopSettings::SetForTests("mediation.cappedPlacements", nlohmann::json::array({"Capped"}));
  StartAds();
  ASSERT_TRUE(StepUntil([] { return Network().IsInterstitialReady(); }));
  // The same loaded interstitial is ready for one placement and not for the other, so the cap is
  // checked by placement name.
  EXPECT_FALSE(Provider().IsInterstitialReady("Capped"));
  EXPECT_TRUE(Provider().IsInterstitialReady("Open"));
  Provider().ShowAdWithLocation("Capped");
  EXPECT_TRUE(MediationCalls("ShowInterstitial").empty());
  EXPECT_FALSE(Provider().IsVideoAvailable("Capped"));
  EXPECT_TRUE(Provider().IsVideoAvailable("Open"));
}

// How a rewarded video ends: with its reward, closed early, the reward callback coming after the
// close (inside or outside the second the provider waits), or a show that fails.
struct RewardedEnding {
  // Ends up in the test's name, so it has to be plain letters, digits or underscores, without
  // repeats between rows.
  const char* name;
  double rewardedSeconds;       // the countdown; 0 means the reward is earned at once
  double rewardAfterClose;      // -1: the reward callback comes before the close
  bool failShow;
  int successes, cancels, failures;
  // Expected saved counters after the show. A close without a reward in time counts in both; a
  // failed show counts in neither.
  int showedCounter, canceledCounter;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RewardedEnding; without it a failure prints raw bytes.
void PrintTo(const RewardedEnding& c, std::ostream* out) { *out << c.name; }

class RewardedEndingTest : public AdsProviderTest, public ::testing::WithParamInterface<RewardedEnding> {};

TEST_P(RewardedEndingTest, TheOutcomeComesOneSecondAfterTheCloseOrOneFrameAfterAFailure) {
  const RewardedEnding& c = GetParam();
  Platform::DesktopSettings::SetForTests("mediation.rewarded.seconds", c.rewardedSeconds);
  Platform::DesktopSettings::SetForTests("mediation.rewarded.rewardAfterCloseSeconds", c.rewardAfterClose);
  Platform::DesktopSettings::SetForTests("mediation.rewarded.failShow", c.failShow);
  StartAds();
  EventCounter success(QKSDK::VideoSuccessEvent), cancel(QKSDK::VideoCancelEvent), fail(QKSDK::VideoFailEvent),
      display(QKSDK::VideoDisplayEvent);
  QKSDK::ShowRewarded("Multiply");
  EXPECT_TRUE(Provider().IsVideoShowed() || c.failShow);
  Step(2);
  if (!c.failShow) {
    EXPECT_EQ(display(), 1);
    ASSERT_EQ(Network().OnScreen(), Fullscreen::Rewarded);
    ASSERT_TRUE(Network().CloseFullscreen());
    Step(2);
    EXPECT_FALSE(Provider().IsVideoShowed());
    EXPECT_EQ(success() + cancel(), 0) << "the outcome waits a second for a late reward";
    // The network times its late reward on the real clock; the provider's second is game time.
    if (c.rewardAfterClose > 0 && c.rewardAfterClose < 1) {
      std::this_thread::sleep_for(std::chrono::duration<double>(c.rewardAfterClose + 0.1));
      Step(1);
    }
  }
  StepSeconds(1.1);
  EXPECT_EQ(success(), c.successes);
  EXPECT_EQ(cancel(), c.cancels);
  EXPECT_EQ(fail(), c.failures);
  // The default of -99 tells a counter saved as 0 from one that was not saved; the failed show
  // expects a saved 0.
  EXPECT_EQ(Engine::Prefs::GetInt(MediationAdsProvider::kShowedVideoKey, -99), c.showedCounter);
  EXPECT_EQ(Engine::Prefs::GetInt(MediationAdsProvider::kCanceledVideoKey, 0), c.canceledCounter);
  // Two more seconds, in which a late second outcome would raise the sum to 2.
  StepSeconds(2.0);
  EXPECT_EQ(success() + cancel() + fail(), 1) << "exactly one outcome";
}

// After the name come countdown, reward delay and failed show, then the expected successes,
// cancels, failures, showed and cancelled counters. ClosedEarly, with a countdown of 1000 seconds,
// therefore expects 0, 1, 0 and then 1, 1.
INSTANTIATE_TEST_SUITE_P(Endings, RewardedEndingTest,
                         ::testing::Values(RewardedEnding{"Rewarded", 0, -1, false, 1, 0, 0, 1, 0},
                                           RewardedEnding{"ClosedEarly", 1000, -1, false, 0, 1, 0, 1, 1},
                                           RewardedEnding{"RewardHalfASecondLate", 0, 0.5, false, 1, 0, 0, 1, 0},
                                           RewardedEnding{"RewardTwoSecondsLate", 0, 2.0, false, 0, 1, 0, 1, 1},
                                           RewardedEnding{"ShowFailed", 0, -1, true, 0, 0, 1, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsProviderTest, ARewardedShowWithNothingAvailableFailsOneFrameLater) {
  Platform::DesktopSettings::SetForTests("mediation.rewarded.fill", false);
  StartSdk();
  SetConsent(ConsentType::Analytics, ConsentStatus::Granted);
  // The null check has to come first, because Provider() dereferences the result.
  ASSERT_TRUE(StepUntil([this] { return QKSDK::Instance()->AdsProvider() != nullptr && Provider().MediationInitialized(); }));
  std::vector<std::string> failures;
  auto connection = Provider().VideoFailEvent().Connect([&](const std::string& placement) { failures.push_back(placement); });
  Provider().ShowVideo("Nowhere");
  EXPECT_TRUE(failures.empty()) << "never from inside the show call";
  Step(1);
  EXPECT_EQ(failures, std::vector<std::string>{"Nowhere"});
  EXPECT_TRUE(MediationCalls("ShowRewardedVideo").empty());
}

TEST_F(AdsProviderTest, BeforeTheNetworkStartedNothingIsReadyAndBannersWaitASecondAtATime) {
  // The network does not finish starting during the test, so the calls below meet a provider that
  // cannot serve them yet.
  Platform::DesktopSettings::SetForTests("mediation.initSeconds", 1000);
  StartSdk();
  SetConsent(ConsentType::Analytics, ConsentStatus::Granted);
  ASSERT_TRUE(StepUntil([] { return QKSDK::InitializationComplete(); }));
  Step(1);
  EXPECT_FALSE(Provider().IsInterstitialReady("Menu"));
  EXPECT_FALSE(Provider().IsVideoAvailable("Menu"));
  Provider().ShowVideo("Menu");
  Provider().ShowAdWithLocation("Menu");
  Provider().ShowBanner();
  // Long enough for about three of the banner's one-second waits, none of which may end in a load.
  StepSeconds(3.0);
  EXPECT_TRUE(MediationCalls("ShowRewardedVideo").empty());
  EXPECT_TRUE(MediationCalls("ShowInterstitial").empty());
  EXPECT_TRUE(MediationCalls("LoadBanner").empty());
}

TEST_F(AdsProviderTest, ABannerThatLoadsWhileWantedIsAnnouncedTwiceAndOneHiddenDuringItsLoadGoesAtOnce) {
  StartAds();
  auto shows = Record(Provider().BannerShowEvent());
  Provider().ShowBanner();
  ASSERT_TRUE(StepUntil([] { return Network().BannerOnScreen(); }));
  Step(1);
  // One request raises the event twice. In the next test, where the banner is hidden before it
  // arrives, the event is raised once.
  EXPECT_EQ(shows->at.size(), 2u);

  // A banner cached already is displayed again at once.
  Provider().HideBanner();
  Step(2);
  EXPECT_FALSE(Network().BannerOnScreen());
  Provider().ShowBanner();
  // No frame since the request: a cached banner comes on screen inside the call.
  EXPECT_TRUE(Network().BannerOnScreen());
  EXPECT_EQ(shows->at.size(), 3u);
}

TEST_F(AdsProviderTest, ABannerHiddenWhileItLoadsIsTakenDownWhenItArrives) {
  StartAds();
  auto shows = Record(Provider().BannerShowEvent());
  auto hides = Record(Provider().BannerHideEvent());
  Provider().ShowBanner();
  Provider().HideBanner();
  ASSERT_TRUE(StepUntil([&] { return !hides->at.empty(); }));
  EXPECT_EQ(shows->at.size(), 1u);
  EXPECT_FALSE(Network().BannerOnScreen());
}

TEST_F(AdsProviderTest, AFailedBannerLoadIsDestroyedAndLoadedAgainWhileWanted) {
  Platform::DesktopSettings::SetForTests("mediation.banner.fill", false);
  StartAds();
  auto notShown = Record(Provider().BannerIsNotShownEvent());
  Provider().ShowBanner();
  // The test asks for the banner once, so the second and third failures come from the provider's
  // own reloads.
  ASSERT_TRUE(StepUntil([&] { return notShown->at.size() >= 3; }));
  EXPECT_GE(MediationCalls("DestroyBanner").size(), 3u);
  EXPECT_GE(MediationCalls("LoadBanner").size(), 3u);
  Provider().HideBanner();
  Platform::DesktopSettings::SetForTests("mediation.banner.fill", true);
  const std::size_t loads = MediationCalls("LoadBanner").size();
  Step(10);
  // One more load is tolerated, as it may have been due already when the banner was hidden.
  EXPECT_LE(MediationCalls("LoadBanner").size(), loads + 1) << "not wanted any more: no new loads";
}

TEST_F(AdsProviderTest, TheBannerClickCarriesTheNetworksName) {
  StartAds();
  std::vector<std::string> clicks;
  auto connection = Provider().ClickOnBannerEvent().Connect([&](const std::string& name) { clicks.push_back(name); });
  Provider().ShowBanner();
  ASSERT_TRUE(StepUntil([] { return Network().BannerOnScreen(); }));
  ASSERT_TRUE(Network().ClickBanner());
  EXPECT_EQ(clicks, std::vector<std::string>{Platform::DesktopMediationSdk::kName});
}

TEST_F(AdsProviderTest, TheSegmentCarriesTheRemoteCustomPairsTheMemoryAndTheCleanedAdSource) {
  // Letters and digits survive the cleaning while the hyphen, underscore and space are dropped,
  // giving "videonet2b".
  Engine::Prefs::SetString("QKSDK_ad_source", "video-net_2 b");
  // No conversion data this run, which would replace the source saved by an earlier one.
  Platform::DesktopSettings::SetForTests("attribution.conversionDelaySeconds", "never");
  WriteRemote(R"({"desktopmediation_custom_segment_name_1": "tier", "desktopmediation_custom_segment_value_1": "gold",
                  "desktopmediation_custom_segment_name_2": "lonely", "desktopmediation_custom_segment_value_2": "",
                  "desktopmediation_custom_segment_name_3": "cohort", "desktopmediation_custom_segment_value_3": "7"})");
  StartSdk();
  // Consent follows the remote values, so that they are there when the segment is built.
  ASSERT_TRUE(StepUntil([this] { return RemoteService()->IsRemoteConfigLoaded(); }));
  SetConsent(ConsentType::Analytics, ConsentStatus::Granted);
  ASSERT_TRUE(StepUntil([] { return !MediationCalls("SetSegment").empty(); }));
  std::vector<std::string> pairs;
  const auto segment = MediationCalls("SetSegment").at(0);
  for (const auto& argument : segment.arguments) pairs.push_back(std::get<std::string>(argument));
  // The second pair is missing because its value is empty. The order matters too: custom pairs by
  // number, then memory, then ad source.
  EXPECT_EQ(pairs, (std::vector<std::string>{"tier=gold", "cohort=7",
                                             "RAMMemory=" + std::to_string(Engine::Application::SystemMemorySize()),
                                             "AdSource=videonet2b"}));
}

TEST_F(AdsProviderTest, EveryReadyCheckAndShowWarnsWhileTheAdvertisingIdentifierIsNotGranted) {
  // The identifier's consent follows the system's limit-ad-tracking switch.
  Platform::DesktopSettings::SetForTests("advertisingId.limitAdTracking", true);
  StartSdk();
  SetConsent(ConsentType::Analytics, ConsentStatus::Granted);
  ASSERT_TRUE(StepUntil([this] { return QKSDK::Instance()->AdsProvider() != nullptr && Provider().MediationInitialized(); }));
  // Waits for the denial itself, since the warning depends on it and may come later than the
  // network's start.
  ASSERT_TRUE(StepUntil([this] { return ConsentService()->GetConsentStatus(ConsentType::AdvertisingIdentifier) == ConsentStatus::Denied; }));
  const std::string warning(MediationAdsProvider::kNoAdvertisingIdConsent);
  std::size_t before = LoggedCount(warning);
  for (const auto& call : std::vector<std::function<void()>>{[this] { Provider().IsVideoAvailable("Menu"); },
                                                             [this] { Provider().IsInterstitialReady("Menu"); },
                                                             [this] { Provider().ShowBanner(); }}) {
    call();
    EXPECT_GT(LoggedCount(warning), before);
    // Moved up after each call, so that every one of the three has to log a warning of its own.
    before = LoggedCount(warning);
  }
  Step(5);
  EXPECT_TRUE(MediationCalls("LoadBanner").size() == 1) << "the warning blocks nothing";
}

TEST_F(AdsProviderTest, ImpressionsReachAnalyticsAndAttributionAndOnlyThoseWithRevenueCount) {
  StartAds();
  QKSDK::ShowInterstitial("Menu");
  ASSERT_TRUE(StepUntil([] { return !AttributionCalls("LogAdRevenue").empty(); }));
  const auto impression = AnalyticsEventsNamed("ad_impression");
  ASSERT_EQ(impression.size(), 1u);
  EXPECT_EQ(Parameter(impression[0], "ad_platform"), Platform::DesktopMediationSdk::kName);
  EXPECT_EQ(Parameter(impression[0], "ad_source"), Platform::DesktopMediationSdk::kAdNetwork);
  EXPECT_EQ(Parameter(impression[0], "ad_format"), "interstitial");
  EXPECT_EQ(Parameter(impression[0], "currency"), "USD");
  EXPECT_EQ(Parameter(impression[0], "value"), "0.01");
  // Attribution gets the ad network, the platform and the revenue as a number, whereas analytics
  // above has the value as text.
  const auto revenue = AttributionCalls("LogAdRevenue")[0].arguments;
  EXPECT_EQ(std::get<std::string>(revenue.at(0)), Platform::DesktopMediationSdk::kAdNetwork);
  EXPECT_EQ(std::get<std::string>(revenue.at(1)), Platform::DesktopMediationSdk::kName);
  EXPECT_DOUBLE_EQ(std::get<double>(revenue.at(2)), 0.01);
  EXPECT_EQ(Provider().ImpressionTracker()->Queue().size(), 1u);

  Network().CloseFullscreen();
  Platform::DesktopSettings::SetForTests("mediation.interstitial.revenue", -1);
  ASSERT_TRUE(StepUntil([] { return Network().IsInterstitialReady(); }));
  QKSDK::ShowInterstitial("Menu");
  // There is no event to wait for, as nothing should come; a few frames give a wrong impression
  // the time to appear.
  Step(5);
  EXPECT_EQ(AnalyticsEventsNamed("ad_impression").size(), 1u) << "an impression without revenue changes nothing";
  EXPECT_EQ(Provider().ImpressionTracker()->Queue().size(), 1u);
}

TEST_F(AdsProviderTest, TheImpressionSwitchStopsOnlyTheQueueAndTheLifetimeRevenue) {
  WriteParameters({{"QKSDK_DISABLE_SENDING_IMPRESSION_DATA_IS", Text("TRUE")}});
  StartAds();
  QKSDK::ShowInterstitial("Menu");
  // The revenue call shows that the impression was handled, so an empty queue is a result and not
  // a matter of being early.
  ASSERT_TRUE(StepUntil([] { return !AttributionCalls("LogAdRevenue").empty(); }));
  EXPECT_EQ(AnalyticsEventsNamed("ad_impression").size(), 1u);
  EXPECT_TRUE(Provider().ImpressionTracker()->Queue().empty());
  EXPECT_EQ(Provider().ImpressionTracker()->LifetimeRevenue(), 0.0);
}

}  // namespace
}  // namespace SdkTesting
