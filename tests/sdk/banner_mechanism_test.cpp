/*
 * Tests the single banner slot that promotional banners and the ad network's banners share. The
 * remote interval decides whose turn it is and the refresh time how long a turn lasts, while
 * full-screen ads take the slot away for a time. Each test sets remote values, starts the SDK with
 * its consents, asks for a banner through the facade and advances time in steps. It then compares
 * the mechanism's own state with what the network and the promotional service recorded. Remote
 * values and settings must be written before the start.
 */
#include <gtest/gtest.h>

#include "sdk/ads/mechanisms/banner_mechanism.h"
#include "sdk/ads/providers/i_ads_provider.h"
#include "tests/sdk/sdk_fixture.h"

namespace SdkTesting {
namespace {

using Tallwick::Zestplay::BannerMechanism;
using Velmora::CrossPromo::AdUnit;
using Fullscreen = Platform::DesktopMediationSdk::Fullscreen;

class BannerMechanismTest : public SdkTest {
 protected:
  // The promotional service is replaced in the constructor, so the fake is in place before a test
  // can start the SDK.
  BannerMechanismTest() { InstallCrossPromo(); }

  static Platform::DesktopMediationSdk& Network() { return Platform::DesktopMediationSdk::Instance(); }
  static BannerMechanism& Banner() { return *BannerMechanism::Instance(); }

  // The order matters. The remote values are loaded before the analytics answer, which sets off
  // the ad network, so the network starts with them known. Analytics is answered last because the
  // network takes the privacy answer as it stands at its start. The rewarded video becoming
  // available shows that the network is really running.
  void StartWithRemote(const std::string& remote) {
    WriteRemote(remote);
    StartSdk();
    ASSERT_TRUE(StepUntil([this] { return RemoteService()->IsRemoteConfigLoaded(); }));
    SetConsent(ConsentType::PrivacyPolicy, ConsentStatus::Granted);
    SetConsent(ConsentType::AdvertisingIdentifier, ConsentStatus::Granted);
    SetConsent(ConsentType::Analytics, ConsentStatus::Granted);
    ASSERT_TRUE(StepUntil([] { return Network().IsRewardedVideoAvailable(); }));
  }
  // What holds the slot now: 'P' a promotional banner, 'N' the network's, '-' nothing.
  static char Slot() {
    // The slot is tested for being empty first; VoskOnScreen only tells the two owners apart once
    // a banner is up.
    if (!Banner().IsBannerOnScreen()) return '-';
    return Banner().VoskOnScreen() ? 'P' : 'N';
  }
};

TEST_F(BannerMechanismTest, WithIntervalTwoPromotionalAndNetworkBannersTakeTurnsAtTheRefreshPeriod) {
  FakeCrossPromoService::available[AdUnit::Banner] = true;
  StartWithRemote(R"({"VoskBannerInterval": "2", "BannerRefreshTime": "20"})");
  QKSDK::ShowBanner();
  std::string slots(1, Slot());
  // Samples fall at 0, 10, 20.5, 30.5, 41, 51 and 61.5 s, and turns change at about 20, 40 and 60
  // s. That gives PP, NN, PP and the first N of the fourth turn, hence a count of 4. The extra
  // half second puts every second sample just past a refresh instead of on it.
  for (int period = 0; period < 3; ++period) {
    StepSeconds(10.0);
    slots += Slot();
    StepSeconds(10.5);
    slots += Slot();
  }
  EXPECT_EQ(slots, "PPNNPPN");
  EXPECT_EQ(Banner().Count(), 4);
  EXPECT_FALSE(Network().BannerOnScreen() && Banner().VoskOnScreen()) << "never both at once";
}

TEST_F(BannerMechanismTest, WithIntervalZeroOneNetworkBannerStaysWithoutRefreshes) {
  StartWithRemote(R"({"VoskBannerInterval": "0", "BannerRefreshTime": "5"})");
  QKSDK::ShowBanner();
  ASSERT_TRUE(StepUntil([] { return Network().BannerOnScreen(); }));
  // Taken once the banner is up, so its own loading is left out. The 30 s that follow would hold
  // six periods of 5 s, and an unchanged number of loads shows that interval zero ignores the
  // refresh time.
  const auto loads = MediationCalls("LoadBanner").size();
  StepSeconds(30.0);
  EXPECT_TRUE(Network().BannerOnScreen());
  EXPECT_EQ(MediationCalls("LoadBanner").size(), loads);
  EXPECT_TRUE(MediationCalls("HideBanner").empty());
  EXPECT_EQ(Banner().Count(), 1);
}

TEST_F(BannerMechanismTest, ANegativeIntervalShowsTheNetworkBannerAgainEveryPeriod) {
  StartWithRemote(R"({"VoskBannerInterval": "-1", "BannerRefreshTime": "5"})");
  QKSDK::ShowBanner();
  ASSERT_TRUE(StepUntil([] { return Network().BannerOnScreen(); }));
  StepSeconds(16.0);
  // Shows come at about 0, 5, 10 and 15 s, so 16 s gives four, with a hide before each of the last
  // three. Unlike interval zero, the network banner is taken down and shown anew, and the
  // promotional service is not asked even once.
  EXPECT_EQ(Banner().Count(), 4);
  EXPECT_GE(MediationCalls("HideBanner").size(), 3u);
  EXPECT_EQ(FakeCrossPromoService::requests, 0);
}

TEST_F(BannerMechanismTest, TheRefreshPeriodReadsZeroAsTwentyAndKeepsThePreviousOneForText) {
  struct Case {
    const char* value;
    float period;
    bool warned;
  };
  // Zero turns into 20 without a warning, while "abc" fails to parse, logs the warning and leaves
  // the 20 s already held. Only a usable number such as 7.5 changes the period.
  for (const Case& c : {Case{"0", 20.0f, false}, Case{"abc", 20.0f, true}, Case{"7.5", 7.5f, false}, Case{"", 20.0f, false}}) {
    SCOPED_TRACE(c.value);
    // Each pass is a fresh run of the program. Forgetting the SDK keeps the 7.5 of one case from
    // becoming the previous period of the next, the fake service is installed again for the new
    // start, and clearing the log stops the warning for "abc" from counting in later cases.
    ForgetSdk();
    InstallCrossPromo();
    logs_.Clear();
    Engine::World run;
    // The value is pasted between quotes without escaping, so it reaches the SDK as text and a
    // case must not contain a quote or a backslash.
    StartWithRemote(std::string(R"({"VoskBannerInterval": "1", "BannerRefreshTime": ")") + c.value + "\"}");
    QKSDK::ShowBanner();
    EXPECT_FLOAT_EQ(Banner().RefreshTimer(), c.period);
    EXPECT_EQ(Logged(Engine::LogKind::Warning, std::string(BannerMechanism::kRefreshParseError)), c.warned);
    run.Shutdown();
  }
}

TEST_F(BannerMechanismTest, APromotionalBannerIsReusedAfterAShortStayAndReplacedAfterALongOne) {
  FakeCrossPromoService::available[AdUnit::Banner] = true;
  StartWithRemote(R"({"VoskBannerInterval": "1", "BannerRefreshTime": "20"})");
  QKSDK::ShowBanner();
  ASSERT_EQ(FakeCrossPromoService::Made(AdUnit::Banner).size(), 1u);
  auto first = FakeCrossPromoService::Made(AdUnit::Banner)[0];
  EXPECT_EQ(first->shows, 1);
  // Interval 1 makes every turn promotional. After 15 of the 20 s the banner has not used up its
  // period, so hiding keeps the object and the next show uses it again: one made, two shows.
  StepSeconds(15.0);
  QKSDK::HideBanner();
  EXPECT_EQ(first->hides, 1);
  EXPECT_FALSE(first->destroyed);
  QKSDK::ShowBanner();
  EXPECT_EQ(FakeCrossPromoService::Made(AdUnit::Banner).size(), 1u) << "the same banner again";
  EXPECT_EQ(first->shows, 2);
  // 15 s before and 5.5 s now: more than the period in all, so the refresh lets it go.
  StepSeconds(20.5);
  EXPECT_TRUE(first->destroyed);
  EXPECT_EQ(FakeCrossPromoService::Made(AdUnit::Banner).size(), 2u) << "the next promotional slot asks for a new one";
}

TEST_F(BannerMechanismTest, APromotionalBannerShownIsAnnouncedAsABannerDisplayWithoutARecord) {
  FakeCrossPromoService::available[AdUnit::Banner] = true;
  StartWithRemote(R"({"VoskBannerInterval": "1"})");
  EventCounter displays(QKSDK::BannerDisplayEvent);
  QKSDK::ShowBanner();
  // The banner itself reports that the player saw it; showing it is not enough. The counter is
  // attached before the show, and a frame is stepped before it is read.
  FakeCrossPromoService::Made(AdUnit::Banner)[0]->PlayerSaw();
  Step(1);
  EXPECT_EQ(displays(), 1);
  EXPECT_TRUE(AnalyticsEventsNamed("ad").empty()) << "banner activity is never reported";
}

TEST_F(BannerMechanismTest, FullScreenAdsTakeTheBannerDownAndBringItBackWhileTheGameWantsIt) {
  StartWithRemote(R"({"VoskBannerInterval": "0"})");
  ASSERT_TRUE(StepUntil([] { return Network().IsInterstitialReady(); }));
  QKSDK::ShowBanner();
  ASSERT_TRUE(StepUntil([] { return Network().BannerOnScreen(); }));

  QKSDK::ShowInterstitial("Menu");
  // The flag is raised by the request, before the network has its ad on screen, and the banner
  // goes down in the same call. This leaves no frame with both of them up.
  EXPECT_TRUE(Banner().InterstitialOnScreen());
  EXPECT_FALSE(Banner().IsBannerOnScreen());
  QKSDK::ShowBanner();
  EXPECT_FALSE(Banner().IsBannerOnScreen()) << "not while a full-screen ad is up";
  ASSERT_TRUE(StepUntil([] { return Network().OnScreen() == Fullscreen::Interstitial; }));
  EXPECT_FALSE(Network().BannerOnScreen());
  Network().CloseFullscreen();
  // Nobody calls ShowBanner after the close: the mechanism restores the banner because the game's
  // wish for it still stands.
  ASSERT_TRUE(StepUntil([] { return Network().BannerOnScreen(); }));
  EXPECT_TRUE(Banner().IsBannerOnScreen());

  // A rewarded video that ends in any way brings it back as well.
  QKSDK::ShowRewarded("Multiply");
  EXPECT_FALSE(Banner().IsBannerOnScreen());
  ASSERT_TRUE(StepUntil([] { return Network().OnScreen() == Fullscreen::Rewarded; }));
  Network().CloseFullscreen();
  StepSeconds(1.2);
  EXPECT_TRUE(Banner().IsBannerOnScreen());

  // Hidden by the game, the banner stays away after the next full-screen ad.
  QKSDK::HideBanner();
  // BannerShouldBeShowed holds the game's wish, apart from what is on screen. A full-screen ad
  // clears only the screen state, HideBanner clears the wish too, and the wish decides whether the
  // banner returns.
  EXPECT_FALSE(Banner().BannerShouldBeShowed());
  ASSERT_TRUE(StepUntil([] { return Network().IsInterstitialReady(); }));
  QKSDK::ShowInterstitial("Menu");
  ASSERT_TRUE(StepUntil([] { return Network().OnScreen() == Fullscreen::Interstitial; }));
  Network().CloseFullscreen();
  // Time in which a banner would have come back, so that its absence means something.
  StepSeconds(1.0);
  EXPECT_FALSE(Banner().IsBannerOnScreen());
  EXPECT_FALSE(Network().BannerOnScreen());
}

TEST_F(BannerMechanismTest, AnInterstitialRequestWithNothingReadyLeavesTheBannerUp) {
  // Set before the start, so the network never has an interstitial ready.
  Platform::DesktopSettings::SetForTests("mediation.interstitial.fill", false);
  StartWithRemote(R"({"VoskBannerInterval": "0"})");
  QKSDK::ShowBanner();
  ASSERT_TRUE(StepUntil([] { return Network().BannerOnScreen(); }));
  EventCounter failed(QKSDK::InterstitialFailEvent);
  QKSDK::ShowInterstitial("Menu");
  // The banner is taken down only for an ad that can really be shown. Otherwise the slot would
  // stay empty until the failure is reported, which takes one more frame.
  EXPECT_TRUE(Banner().IsBannerOnScreen());
  EXPECT_FALSE(Banner().InterstitialOnScreen());
  Step(1);
  EXPECT_EQ(failed(), 1) << "the mechanism was still asked, and failed one frame later";
  EXPECT_TRUE(Banner().IsBannerOnScreen());
}

TEST_F(BannerMechanismTest, ShowingBeforeTheNetworkStartBeganDoesNothing) {
  StartSdk();
  ASSERT_NE(BannerMechanism::Instance(), nullptr) << "made by the first provider check";
  QKSDK::ShowBanner();
  // Without a consent answer the network has not begun to start. The request is dropped, not
  // stored as a wish, so the game has to ask again later.
  EXPECT_FALSE(Banner().BannerShouldBeShowed());
  EXPECT_FALSE(Banner().IsBannerOnScreen());
}

TEST_F(BannerMechanismTest, WithoutAProviderTheBannerWaitsForOneAndShowsItThen) {
  StartWithRemote(R"({"VoskBannerInterval": "0"})");
  auto* provider = QKSDK::Instance()->AdsProvider();
  Banner().SetAdsProvider(nullptr);
  QKSDK::ShowBanner();
  EXPECT_FALSE(Banner().IsBannerOnScreen());
  StepSeconds(2.0);
  EXPECT_TRUE(MediationCalls("LoadBanner").empty());
  // Giving the provider back is enough: the waiting request is served without a second ShowBanner.
  // The count stays 0, where a normal first show with interval zero makes it 1.
  Banner().SetAdsProvider(provider);
  ASSERT_TRUE(StepUntil([] { return Network().BannerOnScreen(); }));
  EXPECT_EQ(Banner().Count(), 0) << "the wait does not count the slot";
}

}  // namespace
}  // namespace SdkTesting
