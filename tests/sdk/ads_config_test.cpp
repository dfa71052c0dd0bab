/*
 * Plays the game's advertisement rules against a started SDK and checks when interstitials,
 * banners and rewarded videos come on screen. Start sets the number of earlier sessions and the
 * remote values, starts the ads, waits until both the values and an interstitial are in, and only
 * then touches the rules. After that a test moves clock_ for the intervals the rules measure and
 * steps frames for the SDK's callbacks. Tests that go through a table of cases call NewRun before
 * each Start, because rules, saved preferences and logs would otherwise carry over.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "engine/core/clock.h"
#include "engine/storage/prefs.h"
#include "game/foundation/analytics/ads_analytics.h"
#include "game/foundation/sounds/sounds_controller.h"
#include "game/foundation/startup/bootstrap.h"
#include "tests/sdk/sdk_fixture.h"

namespace SdkTesting {
namespace {

using Fullscreen = Platform::DesktopMediationSdk::Fullscreen;
using std::chrono::seconds;

// The game's advertisement rules over a started SDK whose stand-ins have an interstitial and a
// rewarded video ready, on a clock the test moves.
class AdsConfigTest : public SdkTest {
 protected:
  static Platform::DesktopMediationSdk& Network() { return Platform::DesktopMediationSdk::Instance(); }

  // `sessions`: process starts before this one on the device.
  void Start(const std::string& remote, int sessions = 3) {
    // With 0 the key stays unset, which makes this the device's first session.
    if (sessions > 0) Engine::Prefs::SetInt(std::string(Bootstrap::SessionsCountDataKey), sessions);
    WriteRemote(remote);
    AdsConfig::GameStarted();
    StartAds();
    // A failed ASSERT here leaves only Start, not the test that called it. The wait for the
    // interstitial below means that a later refusal comes from the rules and not from an empty ad
    // slot.
    ASSERT_TRUE(StepUntil([this] { return RemoteService()->IsRemoteConfigLoaded(); }));
    ASSERT_TRUE(StepUntil([] { return Network().IsInterstitialReady(); }));
    // The rules are first used now, with the remote values in: the interstitial timer starts here.
    Rules();
  }
  void SetUp() override { SoundsController::SetIsAudioOn(true); }
  static AdsConfig& Rules() { return AdsConfig::Instance(); }

  // The next case as a new run of the program on a new device.
  void NewRun() {
    // The first case replaces the fixture's own world_; later ones replace run_, so whichever is
    // live has to be shut down.
    if (run_) {
      run_->Shutdown();
    } else {
      world_.Shutdown();
    }
    // The rules leave the remote-configuration service while it is still there.
    ForgetSdk();
    Velmora::Core::ShutDown(true);
    ForgetGameProcess();
    // Removes the saved session count among other things, so this must come before Start writes
    // the next case's count.
    Engine::Prefs::DeleteAll();
    run_.reset();
    run_.emplace();
    // Log checks look at what has gathered so far; a first-session line from one banner case would
    // otherwise count for the next.
    logs_.Clear();
  }
  void TearDown() override {
    if (run_) run_->Shutdown();
    SoundsController::SetIsAudioOn(false);
  }

  // Asks for an interstitial; true when one came on screen, which is then closed.
  bool AskForInterstitial() {
    const std::size_t before = MediationCalls("ShowInterstitial").size();
    Rules().ShowInterstitial();
    Step();
    const bool shown = MediationCalls("ShowInterstitial").size() > before;
    if (Network().OnScreen() == Fullscreen::Interstitial) {
      Network().CloseFullscreen();
      Step(2);
    }
    // Lets the next interstitial load, so that if the following ask is refused, the rules are the
    // reason.
    StepUntil([] { return Network().IsInterstitialReady(); });
    return shown;
  }

  Engine::ManualClock clock_{Engine::Clock::WallTime(seconds(1800000000))};
  std::optional<Engine::World> run_;
};

constexpr const char* kInterstitialsOnForShutDown = R"({"SHOW_INTERSTITIAL": "TRUE"})";

// The 30 seconds differ from the asset's 60, which shows whether the remote value was taken.
constexpr const char* kInterstitialsOn =
    R"({"SHOW_INTERSTITIAL": "TRUE", "interstitial_freq_seconds": "30", "interstitial_first_session": "TRUE"})";

// The end of a run shuts the framework down before the rules are forgotten; the remote service can
// outlive both. The rules' subscription must not stay on it, pointing at rules that are gone.
TEST_F(AdsConfigTest, RulesForgottenAfterTheFrameworkShutDownLeaveNoHandlerOnTheRemoteService) {
  Start(kInterstitialsOnForShutDown);
  // This copy of the pointer keeps the service alive past the shutdown, so its handlers can still
  // be counted.
  std::shared_ptr<Velmora::Firebase::IFirebaseRemoteConfigService> service = RemoteService();
  Velmora::Core::ShutDown(true);
  const std::size_t withRules = service->RemoteConfigLoadingSucceeded().Count();
  // Also keeps withRules - 1 from wrapping round, as the count is unsigned. Other handlers may be
  // connected, so the test looks for one fewer and not for none.
  ASSERT_GT(withRules, 0u);
  AdsConfig::ResetForNewProcess();
  EXPECT_EQ(service->RemoteConfigLoadingSucceeded().Count(), withRules - 1) << "the rules left the service";
}

TEST_F(AdsConfigTest, InterstitialsComeAtMostOncePerIntervalAndEachAskIsLogged) {
  Start(kInterstitialsOn);
  EXPECT_EQ(Rules().timeBetweenInterstitial, 30.0f) << "the remote interval replaces the asset's";
  // The remote values started the timer when they were read.
  EXPECT_FALSE(AskForInterstitial());
  clock_.Advance(seconds(31));
  EXPECT_TRUE(AskForInterstitial());
  // Two asks so far but one line: the ask refused by the timer writes none.
  EXPECT_EQ(LoggedCount(std::string(AdsConfig::kShowInterstitialLog)), 1u);
  // The line for a shown interstitial is logged at error level although nothing failed.
  EXPECT_TRUE(Logged(Engine::LogKind::Error, std::string(AdsConfig::kInterstitialShownLog)));
  EXPECT_TRUE(AdsConfig::IsInterstitialJustShown());

  // Counting from the last interstitial with an interval of 30: at 20 seconds it is too early and
  // 10 remain; at 28 just 2 remain, inside the 3-second notice; at 31 the next one may show.
  clock_.Advance(seconds(20));
  EXPECT_FALSE(AskForInterstitial()) << "20 seconds after the last one";
  EXPECT_FALSE(AdsConfig::WillInterstitialShowInMomentnt());
  clock_.Advance(seconds(8));
  EXPECT_TRUE(AdsConfig::WillInterstitialShowInMomentnt()) << "within 3 seconds of the next one";
  clock_.Advance(seconds(3));
  EXPECT_TRUE(AskForInterstitial());
  EXPECT_FALSE(SoundsController::Muted()) << "sound comes back when the interstitial closes";
}

TEST_F(AdsConfigTest, TheSwitchesTheFirstSessionAndTheOneShotSkipKeepInterstitialsAway) {
  struct Case {
    const char* name;
    const char* remote;
    int sessionsBefore;
    bool omitNext;
    bool shown;
  };
  const Case cases[] = {
      {"switched on", kInterstitialsOn, 3, false, true},
      {"switched off", R"({"SHOW_INTERSTITIAL": "FALSE", "interstitial_freq_seconds": "30"})", 3, false, false},
      {"switch in another letter case", R"({"SHOW_INTERSTITIAL": "true", "interstitial_freq_seconds": "30"})", 3, false, false},
      {"first session without its switch", R"({"SHOW_INTERSTITIAL": "TRUE", "interstitial_freq_seconds": "30"})", 0, false,
       false},
      {"first session with its switch", kInterstitialsOn, 0, false, true},
      {"after a rewarded video", kInterstitialsOn, 3, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewRun();
    Start(c.remote, c.sessionsBefore);
    if (c.omitNext) Rules().OmmitNextInterstitial();
    // One second past the 30-second interval, so the timer is not what refuses a case.
    clock_.Advance(seconds(31));
    EXPECT_EQ(AskForInterstitial(), c.shown);
    if (c.omitNext) {
      // The clock has not moved since the skipped ask, so a skip uses up the flag but does not
      // restart the timer.
      EXPECT_TRUE(AskForInterstitial()) << "the skip is used once";
    }
  }
}

TEST_F(AdsConfigTest, AnUnreadableRemoteIntervalKeepsTheAssetsOne) {
  // A decimal comma, a word, nothing at all, and a number beyond the 32-bit integer limit of
  // 2147483647. The asset's interval is 60 seconds.
  for (const char* interval : {"3,5", "ten", "", "99999999999"}) {
    SCOPED_TRACE(interval);
    NewRun();
    Start(std::string(R"({"SHOW_INTERSTITIAL": "TRUE", "interstitial_freq_seconds": ")") + interval + "\"}");
    EXPECT_EQ(Rules().timeBetweenInterstitial, 60.0f);
  }
}

TEST_F(AdsConfigTest, TheBannerFollowsItsSwitchesAndSaysWhyTheFirstSessionHasNone) {
  struct Case {
    const char* name;
    const char* remote;
    int sessionsBefore;
    bool shown;
    bool toldFirstSession;
  };
  const Case cases[] = {
      {"on", R"({"SHOW_BANNER": "TRUE"})", 3, true, false},
      {"off", R"({"SHOW_BANNER": "FALSE"})", 3, false, false},
      {"first session", R"({"SHOW_BANNER": "TRUE"})", 0, false, true},
      {"first session with its switch", R"({"SHOW_BANNER": "TRUE", "banners_first_session": "TRUE"})", 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewRun();
    Start(c.remote, c.sessionsBefore);
    Rules().ShowBanner();
    // The result is not checked here, because in two of the four cases no banner may come and the
    // wait runs out.
    StepUntil([] { return Network().BannerOnScreen(); }, 40);
    EXPECT_EQ(Network().BannerOnScreen(), c.shown);
    EXPECT_EQ(Logged(Engine::LogKind::Info, std::string(AdsConfig::kSkippingBannerLog)), c.toldFirstSession);
    Rules().HideBanner();
    Step(2);
    EXPECT_FALSE(Network().BannerOnScreen());
  }
}

TEST_F(AdsConfigTest, ARewardedVideoTakesItsPlacementFromRemoteAndRewardsOnce) {
  Start(R"({"VIDEO_VARIANT_A": "Multiply", "interstitial_freq_video_reset": "TRUE", "SHOW_INTERSTITIAL": "TRUE",
            "interstitial_freq_seconds": "30"})");
  Rules().CacheAllAds();
  EXPECT_EQ(Rules().videoAdsConfigs.at(0).placement, "Multiply");
  EXPECT_EQ(Rules().videoAdsConfigs.at(1).placement, "") << "no remote value for variant B";
  ASSERT_TRUE(Rules().IsAvailable(VideoAdEnum::RewardMultiplier));
  EXPECT_FALSE(Rules().IsAvailable(VideoAdEnum::TryCar)) << "a purpose the asset does not list";

  clock_.Advance(seconds(5));
  int displayed = 0, success = 0, failed = 0;
  const auto show = [&] {
    Rules().ShowVideoAd(VideoAdEnum::RewardMultiplier, [&] { ++displayed; }, [&] { ++success; }, [&] { ++failed; });
  };
  show();
  ASSERT_TRUE(StepUntil([&] { return displayed == 1; }));
  EXPECT_EQ(Network().OnScreen(), Fullscreen::Rewarded);
  EXPECT_EQ(std::get<std::string>(MediationCalls("ShowRewardedVideo").at(0).arguments.at(0)), "Multiply");
  EXPECT_EQ(displayed, 1);
  EXPECT_TRUE(SoundsController::Muted()) << "silent while it plays";
  // Read while the video plays. Counted from the start, the timer began at 0 and would end at 30
  // seconds; restarted at the close, 5 + 10 = 15 seconds in, it ends at 45.
  const auto nextInterstitial = AdsConfig::NextInterstitialDateTime();
  clock_.Advance(seconds(10));
  Network().CloseFullscreen();
  ASSERT_TRUE(StepUntil([&] { return success == 1; }));
  // Further frames give a second reward or a late failure time to show up.
  Step(40);
  EXPECT_EQ(success, 1);
  EXPECT_EQ(failed, 0);
  EXPECT_FALSE(SoundsController::Muted());
  EXPECT_GT(AdsConfig::NextInterstitialDateTime(), nextInterstitial) << "the video restarts the interstitial timer";
  EXPECT_TRUE(Rules()._ommitNextInterstitial) << "and the next interstitial is skipped";
  const auto started = *Game::Analytics::AdsAnalytics::RewardedVideoEventName(VideoAdEnum::RewardMultiplier,
                                                                               Game::Analytics::AdsAnalytics::kStarted);
  const auto completed = *Game::Analytics::AdsAnalytics::RewardedVideoEventName(VideoAdEnum::RewardMultiplier,
                                                                                 Game::Analytics::AdsAnalytics::kCompleted);
  EXPECT_EQ(AnalyticsEventsNamed(started).size(), 1u);
  EXPECT_EQ(AnalyticsEventsNamed(completed).size(), 1u);
}

TEST_F(AdsConfigTest, ASecondRewardedRequestWithinTwoSecondsFailsAtOnceWithoutAVideo) {
  Start(R"({"VIDEO_VARIANT_A": "Multiply"})");
  Rules().CacheAllAds();
  int displayed = 0, success = 0, failed = 0;
  const auto show = [&] {
    Rules().ShowVideoAd(VideoAdEnum::RewardMultiplier, [&] { ++displayed; }, [&] { ++success; }, [&] { ++failed; });
  };
  show();  // the game started less than two seconds ago
  // No frame has passed, so both callbacks came from inside the call. The display callback runs
  // even though no video is shown, so a caller cannot take it as proof of one.
  EXPECT_EQ(displayed, 1);
  EXPECT_EQ(failed, 1);
  EXPECT_TRUE(MediationCalls("ShowRewardedVideo").empty());

  clock_.Advance(seconds(3));
  show();
  ASSERT_TRUE(StepUntil([] { return Network().OnScreen() == Fullscreen::Rewarded; }));
  clock_.Advance(seconds(1));
  show();
  EXPECT_EQ(failed, 2) << "the guard counts from the last accepted request";
  EXPECT_EQ(MediationCalls("ShowRewardedVideo").size(), 1u);
}

TEST_F(AdsConfigTest, AVideoThatFailsOrIsClosedEarlyCallsTheFailureOnceAndGivesTheSoundBack) {
  // Makes the countdown longer than the test runs, so that a close before its end earns no reward.
  Platform::DesktopSettings::SetForTests("mediation.rewarded.seconds", 30);
  Start(R"({"VIDEO_VARIANT_A": "Multiply"})");
  Rules().CacheAllAds();
  clock_.Advance(seconds(3));
  int success = 0, failed = 0;
  Rules().ShowVideoAd(VideoAdEnum::RewardMultiplier, nullptr, [&] { ++success; }, [&] { ++failed; });
  ASSERT_TRUE(StepUntil([] { return SoundsController::Muted(); }));
  ASSERT_TRUE(Network().CloseFullscreen()) << "closed long before its 30 seconds";
  ASSERT_TRUE(StepUntil([&] { return failed == 1; }));
  Step(40);
  EXPECT_EQ(success, 0);
  EXPECT_EQ(failed, 1);
  EXPECT_FALSE(SoundsController::Muted());
  EXPECT_FALSE(Rules().videoAdsConfigs.at(0).IsPending()) << "its listeners are gone";
  EXPECT_FALSE(Rules()._ommitNextInterstitial);
}

}  // namespace
}  // namespace SdkTesting
