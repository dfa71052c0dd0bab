/*
 * Drives the interstitial, rewarded and banner mechanisms and checks when a promotional ad takes
 * the place of a network one. The remote interval decides: a positive one gives promotional ads
 * regular turns, zero allows them only as a fallback, and a negative one rules them out. Tests set
 * the supply of both sources, start the SDK with the remote values in force, and play the player's
 * part on the fake promotional ad or the desktop network. Counters on the facade's events then
 * show which outcome was reported and in which frame.
 */
#include <gtest/gtest.h>

#include "sdk/ads/mechanisms/banner_mechanism.h"
#include "sdk/ads/mechanisms/interstitial_mechanism.h"
#include "sdk/ads/mechanisms/rewarded_mechanism.h"
#include "sdk/ads/providers/i_ads_provider.h"
#include "tests/sdk/sdk_fixture.h"

namespace SdkTesting {
namespace {

using Tallwick::Zestplay::BannerMechanism;
using Tallwick::Zestplay::InterstitialMechanism;
using Tallwick::Zestplay::RewardedMechanism;
using Velmora::CrossPromo::AdUnit;
using Fullscreen = Platform::DesktopMediationSdk::Fullscreen;

class MechanismsTest : public SdkTest {
 protected:
  // The fake promotional service has to be installed before the SDK starts, which the tests do
  // later through StartWithRemote.
  MechanismsTest() { InstallCrossPromo(); }

  static Platform::DesktopMediationSdk& Network() { return Platform::DesktopMediationSdk::Instance(); }
  InterstitialMechanism& Interstitials() const { return *QKSDK::Instance()->Interstitials(); }
  RewardedMechanism& Rewarded() const { return *QKSDK::Instance()->Rewarded(); }

  // The ads started with these remote values in force.
  void StartWithRemote(const std::string& remote, bool networkInterstitials = true, bool networkVideos = true) {
    // Fill and remote values are set before StartSdk so that the first load and the first fetch
    // already see them. The consents follow only once the configuration is loaded, so the interval
    // is known before the ads finish initializing.
    Platform::DesktopSettings::SetForTests("mediation.interstitial.fill", networkInterstitials);
    Platform::DesktopSettings::SetForTests("mediation.rewarded.fill", networkVideos);
    WriteRemote(remote);
    StartSdk();
    ASSERT_TRUE(StepUntil([this] { return RemoteService()->IsRemoteConfigLoaded(); }));
    SetConsent(ConsentType::PrivacyPolicy, ConsentStatus::Granted);
    SetConsent(ConsentType::AdvertisingIdentifier, ConsentStatus::Granted);
    SetConsent(ConsentType::Analytics, ConsentStatus::Granted);
    ASSERT_TRUE(StepUntil([] { return QKSDK::InitializationComplete(); }));
    // Waits only for the kinds the network can fill; with the fill off an ad would never become
    // ready and the wait would fail the test.
    if (networkInterstitials) {
      ASSERT_TRUE(StepUntil([] { return Network().IsInterstitialReady(); }));
    }
    if (networkVideos) {
      ASSERT_TRUE(StepUntil([] { return Network().IsRewardedVideoAvailable(); }));
    }
  }

  // One interstitial request played to its end; true when it was promotional.
  bool PlayInterstitial() {
    // The counter has to exist before the request to catch its close event. The checks in this
    // method are EXPECT ones because a method returning bool cannot use gtest's ASSERT macros.
    EventCounter closed(QKSDK::InterstitialCloseEvent);
    const auto promosBefore = FakeCrossPromoService::Made(AdUnit::Interstitial);
    std::vector<int> showsBefore;
    // The numbers are copied because the list refers to the live ads, whose counts change with the
    // show. Comparing the objects themselves afterwards would find no difference.
    for (const auto& ad : promosBefore) showsBefore.push_back(ad->shows);
    QKSDK::ShowInterstitial("Menu");
    const auto promos = FakeCrossPromoService::Made(AdUnit::Interstitial);
    for (std::size_t i = 0; i < promos.size(); ++i) {
      // An ad made during the request has no earlier count and is compared with 0. The index
      // comparison relies on new ads being added at the end of the list.
      if (promos[i]->shows > (i < showsBefore.size() ? showsBefore[i] : 0)) {
        promos[i]->PlayerSaw();
        Step(1);
        promos[i]->PlayerClosed(false);
        EXPECT_TRUE(StepUntil([&] { return closed() == 1; }));
        return true;
      }
    }
    EXPECT_TRUE(StepUntil([] { return Network().OnScreen() == Fullscreen::Interstitial; }));
    Network().CloseFullscreen();
    EXPECT_TRUE(StepUntil([&] { return closed() == 1; }));
    // The network loads its next ad after a close. Waiting for it here means a following request
    // finds both sources ready, so its result depends on the interval alone.
    EXPECT_TRUE(StepUntil([] { return Network().IsInterstitialReady(); }));
    return false;
  }
};

// With an interval of 3 the counter goes to 1 and 2 on network ads; the third request is
// promotional and sets it back to 0, and the pattern repeats.
TEST_F(MechanismsTest, EveryThirdInterstitialIsPromotionalWhenBothSourcesAreReady) {
  FakeCrossPromoService::available[AdUnit::Interstitial] = true;
  StartWithRemote(R"({"VoskInterstitialInterval": "3"})");
  std::vector<bool> promotional;
  std::vector<int> counters;
  for (int i = 0; i < 6; ++i) {
    promotional.push_back(PlayInterstitial());
    counters.push_back(Interstitials().NormalAdsCounter());
  }
  EXPECT_EQ(promotional, (std::vector<bool>{false, false, true, false, false, true}));
  EXPECT_EQ(counters, (std::vector<int>{1, 2, 0, 1, 2, 0}));
  EXPECT_TRUE(Interstitials().FirstNonCPFired()) << "a promotional turn lets the ready check offer one";
  for (const auto& ad : FakeCrossPromoService::Made(AdUnit::Interstitial)) {
    if (ad->shows > 0) {
      EXPECT_TRUE(ad->destroyed) << "a shown promotional ad is used once";
    }
  }
}

TEST_F(MechanismsTest, WithoutAPromotionalAdAtItsTurnTheNetworkAdGoesAndTheNextRequestTriesAgain) {
  StartWithRemote(R"({"VoskInterstitialInterval": "3"})");
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(PlayInterstitial());
  // The missed turn is not lost: the counter goes on to 3 instead of starting over, and the next
  // request is still due for a promotional ad. Only showing one resets it.
  EXPECT_EQ(Interstitials().NormalAdsCounter(), 3);
  const int requests = FakeCrossPromoService::requests;
  FakeCrossPromoService::available[AdUnit::Interstitial] = true;
  EXPECT_TRUE(PlayInterstitial());
  EXPECT_GT(FakeCrossPromoService::requests, requests);
  EXPECT_EQ(Interstitials().NormalAdsCounter(), 0);
}

TEST_F(MechanismsTest, ANegativeIntervalNeverAsksForAPromotionalAdAndFailsOneFrameAfterTheRequest) {
  FakeCrossPromoService::available[AdUnit::Interstitial] = true;
  FakeCrossPromoService::available[AdUnit::Rewarded] = true;
  // Both networks are left without ads while promotional ones are available, so only the negative
  // interval can keep them from being used.
  StartWithRemote(R"({"VoskInterstitialInterval": "-1", "VoskRewardedInterval": "-1"})", false, false);
  EventCounter interstitialFail(QKSDK::InterstitialFailEvent);
  EventCounter videoFail(QKSDK::VideoFailEvent);
  QKSDK::ShowInterstitial("Menu");
  QKSDK::ShowRewarded("Multiply");
  // Callers may still be inside their own show call, so the failure is reported from the next
  // frame, which the single step below brings.
  EXPECT_EQ(interstitialFail() + videoFail(), 0) << "never from inside the request";
  Step(1);
  EXPECT_EQ(interstitialFail(), 1);
  EXPECT_EQ(videoFail(), 1);
  EXPECT_EQ(FakeCrossPromoService::requests, 0);
}

TEST_F(MechanismsTest, AZeroIntervalServesPromotionalAdsOnlyWhenTheNetworkHasNone) {
  FakeCrossPromoService::available[AdUnit::Interstitial] = true;
  StartWithRemote(R"({"VoskInterstitialInterval": "0"})");
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(PlayInterstitial()) << i;
  // Turning the fill off does not take back the ad already loaded. One more network interstitial
  // has to be shown and closed before the network is really empty and the fallback can be seen.
  Platform::DesktopSettings::SetForTests("mediation.interstitial.fill", false);
  EventCounter closed(QKSDK::InterstitialCloseEvent);
  QKSDK::ShowInterstitial("Menu");  // takes the ready one
  Step(2);
  Network().CloseFullscreen();
  ASSERT_TRUE(StepUntil([&] { return closed() == 1; }));
  EXPECT_TRUE(PlayInterstitial()) << "the network has none now";
}

TEST_F(MechanismsTest, AnIntervalThatIsNotAWholeNumberMeansNoTurnButFallbackAllowed) {
  FakeCrossPromoService::available[AdUnit::Rewarded] = true;
  StartWithRemote(R"({"VoskRewardedInterval": "two"})", true, false);
  // The text cannot be read as a number and counts as 0, not as a negative interval, so an empty
  // network still falls back on a promotional video.
  EXPECT_EQ(Rewarded().CpRewardedInterval(), 0);
  EventCounter display(QKSDK::VideoDisplayEvent);
  QKSDK::ShowRewarded("Multiply");
  ASSERT_EQ(FakeCrossPromoService::Made(AdUnit::Rewarded).size(), 1u);
  EXPECT_EQ(FakeCrossPromoService::Made(AdUnit::Rewarded)[0]->shows, 1);
}

TEST_F(MechanismsTest, ARewardedReadyCheckOffersPromotionalVideosOnlyAfterTheRunsFirstNetworkVideo) {
  FakeCrossPromoService::available[AdUnit::Rewarded] = true;
  StartWithRemote(R"({"VoskRewardedInterval": "0"})", true, false);
  EXPECT_FALSE(QKSDK::IsRewardedReady("Multiply", true)) << "before the first network video";
  EXPECT_EQ(FakeCrossPromoService::requests, 0);
  // A show in the same state still falls back on a promotional video.
  EventCounter display(QKSDK::VideoDisplayEvent);
  // The show does not look at the flag that held the ready check back, so a player who asks for a
  // video still gets one. It also leaves the flag unset, since only a network video counts.
  QKSDK::ShowRewarded("Multiply");
  ASSERT_EQ(FakeCrossPromoService::Made(AdUnit::Rewarded).size(), 1u);
  auto ad = FakeCrossPromoService::Made(AdUnit::Rewarded)[0];
  EXPECT_EQ(ad->shows, 1);
  ad->PlayerSaw();
  Step(1);
  EXPECT_EQ(display(), 1);
  const auto video = AnalyticsEventsNamed("ad_video");
  ASSERT_EQ(video.size(), 1u);
  EXPECT_EQ(Parameter(video[0], "ad_location"), "Multiply") << "the promotional video reports the request's placement";
  EXPECT_FALSE(Rewarded().FirstNonCPFired());
  EXPECT_FALSE(QKSDK::IsRewardedShowed()) << "a promotional video is not a network one";
}

TEST_F(MechanismsTest, APromotionalRewardedVideoReportsExactlyOneOutcomeOneFrameAfterItCloses) {
  for (bool earned : {true, false}) {
    SCOPED_TRACE(earned ? "earned" : "closed early");
    // Each pass is a run of its own: the SDK is forgotten, the fake service installed again and a
    // new world started, so nothing from the earned pass can count in the other.
    ForgetSdk();
    InstallCrossPromo();
    FakeCrossPromoService::available[AdUnit::Rewarded] = true;
    Engine::World run;
    StartWithRemote(R"({"VoskRewardedInterval": "1"})", true, false);
    EventCounter success(QKSDK::VideoSuccessEvent), cancel(QKSDK::VideoCancelEvent);
    QKSDK::ShowRewarded("Multiply");
    auto ad = FakeCrossPromoService::Made(AdUnit::Rewarded).back();
    ASSERT_EQ(ad->shows, 1);
    ad->PlayerSaw();
    Step(1);
    ad->PlayerClosed(earned);
    // Delivers pending plugin callbacks and main-thread work without stepping a frame. An outcome
    // sent straight from the ad's callback would show up in the check below.
    Platform::FlushDesktopPlugins();
    Engine::DrainMainThreadQueue();
    EXPECT_EQ(success() + cancel(), 0) << "the outcome waits for the end of the frame";
    Step(1);
    EXPECT_EQ(success(), earned ? 1 : 0);
    EXPECT_EQ(cancel(), earned ? 0 : 1);
    EXPECT_TRUE(ad->destroyed);
    EXPECT_TRUE(Rewarded().HoldsCpRewarded()) << "the next promotional video is asked for at once";
    Step(5);
    // Five more frames give a second or contradicting outcome time to appear; the sum must stay at
    // one.
    EXPECT_EQ(success() + cancel(), 1);
    run.Shutdown();
  }
}

TEST_F(MechanismsTest, APromotionalVideoThatFailsToShowIsDroppedAndReplaced) {
  FakeCrossPromoService::available[AdUnit::Rewarded] = true;
  StartWithRemote(R"({"VoskRewardedInterval": "1"})", true, false);
  EventCounter fail(QKSDK::VideoFailEvent);
  // With an interval of 1 every request is a promotional turn, so the ad under test is the one
  // asked to show.
  QKSDK::ShowRewarded("Multiply");
  auto ad = FakeCrossPromoService::Made(AdUnit::Rewarded).back();
  ad->FailedToShow();
  Step(2);
  EXPECT_EQ(fail(), 1);
  EXPECT_TRUE(ad->destroyed);
  EXPECT_NE(FakeCrossPromoService::Made(AdUnit::Rewarded).back(), ad);
}

TEST_F(MechanismsTest, TheReadyCheckWithoutPromotionAnswersForAHeldAdOnlyAndNeverAsksForOne) {
  FakeCrossPromoService::available[AdUnit::Rewarded] = true;
  // The switch sets the flag at the start, so no network video has to be played before promotional
  // ones may be offered. The request counts then tell the two forms of the ready check apart: only
  // the one with true asks for an ad.
  StartWithRemote(R"({"VoskRewardedInterval": "0", "CpRewardedPossibleFirst": "TRUE"})", true, false);
  EXPECT_TRUE(Rewarded().FirstNonCPFired());
  EXPECT_FALSE(QKSDK::IsRewardedReady("Multiply", false));
  EXPECT_EQ(FakeCrossPromoService::requests, 0);
  EXPECT_TRUE(QKSDK::IsRewardedReady("Multiply", true));
  EXPECT_EQ(FakeCrossPromoService::requests, 1);
  EXPECT_TRUE(QKSDK::IsRewardedReady("Multiply", false)) << "now one is held";
  EXPECT_EQ(FakeCrossPromoService::requests, 1);
}

TEST_F(MechanismsTest, APossibleFirstSwitchSetByOneFetchStaysSetAfterTheNext) {
  StartWithRemote(R"({"CpRewardedPossibleFirst": "TRUE", "CpInterstitialPossibleFirst": "true"})", true, false);
  EXPECT_TRUE(Rewarded().FirstNonCPFired());
  // The comparison is case-sensitive: the lower-case value for interstitials leaves their flag
  // unset, while the upper-case one for rewarded videos sets theirs.
  EXPECT_FALSE(Interstitials().FirstNonCPFired()) << "exactly TRUE only";
  WriteRemote(R"({"CpRewardedPossibleFirst": "FALSE"})");
  Fetch();
  EXPECT_TRUE(Rewarded().FirstNonCPFired());
}

TEST_F(MechanismsTest, ASecondProviderIsIgnored) {
  StartWithRemote(R"({"unrelated": "1"})");
  auto* provider = QKSDK::Instance()->AdsProvider();
  // Once a provider is set, a later call changes nothing, not even one with null, so the
  // mechanisms keep the provider from the start for the whole run.
  Interstitials().SetAdsProvider(nullptr);
  Rewarded().SetAdsProvider(nullptr);
  EXPECT_EQ(Interstitials().AdsProvider(), provider);
  EXPECT_EQ(Rewarded().AdsProvider(), provider);
}

TEST_F(MechanismsTest, APromotionalInterstitialThatTookTheBannerDownPutsItBackWhenItCloses) {
  FakeCrossPromoService::available[AdUnit::Interstitial] = true;
  StartWithRemote(R"({"VoskInterstitialInterval": "1"})");
  auto& banner = *BannerMechanism::Instance();
  QKSDK::ShowBanner();
  ASSERT_TRUE(StepUntil([] { return Network().BannerOnScreen(); }));
  // A promotional interstitial shown without the facade's full-screen hook.
  Interstitials().ShowInterstitial("Menu");
  auto ad = FakeCrossPromoService::Made(AdUnit::Interstitial).back();
  ad->PlayerSaw();
  Step(2);
  // The mechanism was called directly, so it must have hidden the banner itself once the ad was
  // seen, and it is also the one that has to bring it back after the close.
  EXPECT_FALSE(banner.IsBannerOnScreen());
  ad->PlayerClosed(false);
  ASSERT_TRUE(StepUntil([&] { return banner.IsBannerOnScreen(); }));
}

}  // namespace
}  // namespace SdkTesting
