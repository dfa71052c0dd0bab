#include "sdk/ads/sdk_startup.h"

#include <memory>

#include "engine/core/console.h"
#include "game/duel/seams/ads_banner.h"
#include "game/foundation/startup/advertising_sdk_startup.h"
#include "sdk/ads/qksdk.h"
#include "sdk/ads/rules/ads_config.h"

namespace Tallwick::Zestplay {
namespace {

class SdkStartup final : public ::Game::IAdvertisingSdkStartup {
 public:
  void StartSdk() override {
    AdsConfig::GameStarted();
    QKSDK::StartQKSDK();
  }
  void CacheAllAds() override { AdsConfig::Instance().CacheAllAds(); }
  void TryShowingIdfa(std::function<void()> action) override {
    if (!reported_) ::Engine::Console::Info(kIdfaWindowMissingMessage);
    reported_ = true;
    if (action) action();
  }

 private:
  bool reported_ = false;
};

class RulesBanner final : public ::Game::IAdsBanner {
 public:
  void ShowBanner() override { AdsConfig::Instance().ShowBanner(); }
  void HideBanner() override { AdsConfig::Instance().HideBanner(); }
};

}  // namespace

void RegisterAdvertisingSdk() {
  ::Game::AdvertisingSdkStartup::Register(std::make_shared<SdkStartup>());
  ::Game::AdsBanner::Register(std::make_shared<RulesBanner>());
}

void UnregisterAdvertisingSdk() {
  ::Game::AdvertisingSdkStartup::Register(nullptr);
  ::Game::AdsBanner::Register(nullptr);
  AdsConfig::ResetForNewProcess();
  QKSDK::ResetForNewProcess();
}

}  // namespace Tallwick::Zestplay
