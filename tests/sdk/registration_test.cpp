#include <gtest/gtest.h>

#include "engine/storage/prefs.h"
#include "game/duel/seams/ads_banner.h"
#include "game/foundation/startup/advertising_sdk_startup.h"
#include "game/foundation/startup/bootstrap.h"
#include "sdk/ads/sdk_startup.h"
#include "tests/sdk/sdk_fixture.h"

namespace SdkTesting {
namespace {

using Tallwick::Zestplay::RegisterAdvertisingSdk;
using Tallwick::Zestplay::UnregisterAdvertisingSdk;

// The game's own seams with the SDK registered, as the executable does before its first scene.
class RegistrationTest : public SdkTest {
 protected:
  RegistrationTest() {
    Game::AdsBanner::Reset();
    RegisterAdvertisingSdk();
  }
  ~RegistrationTest() override {
    UnregisterAdvertisingSdk();
    Game::AdsBanner::Reset();
  }
  static Platform::DesktopMediationSdk& Network() { return Platform::DesktopMediationSdk::Instance(); }
};

TEST_F(RegistrationTest, TheStartUpSeamStartsTheSdkAndCachesThePlacementsFromRemote) {
  WriteRemote(R"({"VIDEO_VARIANT_A": "Multiply", "VIDEO_VARIANT_B": "Engine"})");
  StartFramework();
  // StartFramework leaves the SDK out, so the start waited for below has to come from this call.
  Game::AdvertisingSdkStartup::StartSdk();
  SetConsent(ConsentType::PrivacyPolicy, ConsentStatus::Granted);
  SetConsent(ConsentType::AdvertisingIdentifier, ConsentStatus::Granted);
  SetConsent(ConsentType::Analytics, ConsentStatus::Granted);
  ASSERT_TRUE(StepUntil([] { return QKSDK::InitializationComplete(); })) << "the seam started the SDK";
  ASSERT_TRUE(StepUntil([this] { return RemoteService()->IsRemoteConfigLoaded(); }));
  Game::AdvertisingSdkStartup::CacheAllAds();
  EXPECT_EQ(AdsConfig::Instance().videoAdsConfigs.at(0).placement, "Multiply");
  EXPECT_EQ(AdsConfig::Instance().videoAdsConfigs.at(1).placement, "Engine");
  EXPECT_EQ(LoggedCount(std::string(Game::AdvertisingSdkStartup::kNotInstalledMessage)), 0u);

  int ran = 0;
  Game::AdvertisingSdkStartup::TryShowingIdfa([&] { ++ran; });
  // No frame is stepped between the calls and the check, so each callback has to run inside its
  // call.
  Game::AdvertisingSdkStartup::TryShowingIdfa([&] { ++ran; });
  EXPECT_EQ(ran, 2) << "the identifier's consent is answered: the start-up goes on at once";
}

TEST_F(RegistrationTest, TheMatchsBannerCallsReachTheDesktopBanner) {
  Engine::Prefs::SetInt(std::string(Bootstrap::SessionsCountDataKey), 3);
  WriteRemote(R"({"SHOW_BANNER": "TRUE"})");
  StartAds();
  ASSERT_TRUE(StepUntil([this] { return RemoteService()->IsRemoteConfigLoaded(); }));
  Game::AdsBanner::ShowBanner();
  // The banner may take some frames to load, so its arrival is polled.
  ASSERT_TRUE(StepUntil([] { return Network().BannerOnScreen(); }));
  Game::AdsBanner::HideBanner();
  Step(2);
  EXPECT_FALSE(Network().BannerOnScreen());
  EXPECT_EQ(LoggedCount(std::string(Game::AdsBanner::kNotInstalledMessage)), 0u);
}

TEST_F(RegistrationTest, UnregisteringTakesBothSeamsBack) {
  // The constructor has already registered both seams.
  UnregisterAdvertisingSdk();
  EXPECT_EQ(Game::AdvertisingSdkStartup::Registered(), nullptr);
  EXPECT_EQ(Game::AdsBanner::Registered(), nullptr);
  // Registering again shows that taking back is not final, and leaves the seams filled for the
  // destructor to clear.
  RegisterAdvertisingSdk();
  EXPECT_NE(Game::AdvertisingSdkStartup::Registered(), nullptr);
  EXPECT_NE(Game::AdsBanner::Registered(), nullptr);
}

}  // namespace
}  // namespace SdkTesting
