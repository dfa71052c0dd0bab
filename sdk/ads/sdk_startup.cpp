/*
 * Connects the game's start-up and banner seams to the SDK through two small adapters that hold no
 * state. Their calls go on to AdsConfig, QKSDK or the IDFA window, which keep whatever has to be
 * remembered.
 */
#include "sdk/ads/sdk_startup.h"

#include <memory>

#include "engine/scene/world.h"
#include "game/duel/seams/ads_banner.h"
#include "game/foundation/startup/advertising_sdk_startup.h"
#include "sdk/ads/qksdk.h"
#include "sdk/ads/rules/ads_config.h"
#include "sdk/ads/windows/idfa_window.h"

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
    IdfaWindow* window = IdfaWindow::Instance();
    // A window can be built only inside a current world. With neither a window nor a world, the
    // action runs at once, so the caller's flow still continues.
    if (window == nullptr && ::Engine::World::TryCurrent() != nullptr) window = &BuildIdfaWindow();
    if (window == nullptr) {
      if (action) action();
      return;
    }
    window->TryShowing(std::move(action));
  }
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
  // The seams are emptied first, so the game cannot reach the rules through them after this reset.
  AdsConfig::ResetForNewProcess();
  QKSDK::ResetForNewProcess();
}

}  // namespace Tallwick::Zestplay
