#include "sdk/ads/mechanisms/interstitial_mechanism.h"

#include "sdk/ads/mechanisms/banner_mechanism.h"
#include "sdk/ads/mechanisms/promo_ads.h"
#include "sdk/ads/providers/i_ads_provider.h"
#include "sdk/ads/qksdk.h"

namespace Tallwick::Zestplay {

using ::Velmora::CrossPromo::AdUnit;

void InterstitialMechanism::ConnectProvider(IAdsProvider& provider) {
  providerConnections_.push_back(provider.EndOfAdEvent().Connect(::Engine::Bind(this, &InterstitialMechanism::OnInterstitialClose)));
  providerConnections_.push_back(provider.InterstitialClickedEvent().Connect(::Engine::Bind(this, &InterstitialMechanism::OnInterstitialClick)));
  providerConnections_.push_back(
      provider.InterstitialDisplayEvent().Connect(::Engine::Bind(this, &InterstitialMechanism::OnInterstitialDisplay)));
  providerConnections_.push_back(provider.AdFailEvent().Connect(::Engine::Bind(this, &InterstitialMechanism::OnInterstitialFail)));
}

void InterstitialMechanism::LoadCp() {
  if (cpInterval_ < 0) return;
  auto ad = GetPromoAd(AdUnit::Interstitial);
  if (!ad) return;
  ::Velmora::CrossPromo::IAd* held = ad.get();
  // The raw pointer taken above survives the move and lets the hidden and failed routines tell
  // this ad from one held later.
  cpAd_.Hold(std::move(ad), {
      [this] {
        if (BannerMechanism::BannerOnScreen()) {
          QKSDK::HideBanner();
          showBannerAgain_ = true;
        }
        InterstitialDisplayEvent.Raise(lastPlacement_);
      },
      [this, held] { StartRoutine(CpHidden(held)); },
      [this, held] { StartRoutine(CpShowFailed(held)); },
      [this] { InterstitialClickEvent.Raise(); },
  });
}

// Not a pure query: with no network ad and firstNonCPFired_ set, it may load and hold a
// promotional ad.
bool InterstitialMechanism::IsInterstitialReady(const std::string& placement) {
  if (auto* provider = adsProvider_.Get(); provider && provider->IsInterstitialReady(placement)) return true;
  if (!firstNonCPFired_) return false;
  if (cpAd_) return true;
  LoadCp();
  return static_cast<bool>(cpAd_);
}

bool InterstitialMechanism::IsCpInterstitalReady() {
  if (!cpAd_) LoadCp();
  return static_cast<bool>(cpAd_);
}

void InterstitialMechanism::StartCachingInterstitial() {
  if (auto* provider = adsProvider_.Get()) provider->StartCachingInterstitial();
}

void InterstitialMechanism::ShowInterstitial(const std::string& placement) {
  lastPlacement_ = placement;
  if (cpInterval_ >= 1 && normalAdsCounter_ + 1 >= cpInterval_) {
    if (!cpAd_) LoadCp();
    if (cpAd_) {
      firstNonCPFired_ = true;
      ShowCp();
      return;
    }
  }
  if (auto* provider = adsProvider_.Get(); provider && provider->IsInterstitialReady(placement)) {
    // Counted when handed over, so a network ad that then fails to show still counts.
    ++normalAdsCounter_;
    provider->ShowAdWithLocation(placement);
    return;
  }
  if (cpInterval_ < 0) {
    StartRoutine(WaitBeforeFail());
    return;
  }
  if (!cpAd_) LoadCp();
  if (cpAd_) {
    ShowCp();
    return;
  }
  StartRoutine(WaitBeforeFail());
}

::Engine::Routine InterstitialMechanism::WaitBeforeFail() {
  co_await ::Engine::EndOfFrame{};
  InterstitialFailEvent.Raise();
}

::Engine::Routine InterstitialMechanism::CpHidden(::Velmora::CrossPromo::IAd* ad) {
  co_await ::Engine::EndOfFrame{};
  // Drops the ad only if it is still the held one, so a replacement loaded meanwhile survives.
  if (cpAd_.Get() == ad) DeinitializeCrossPromo();
  if (showBannerAgain_) {
    QKSDK::ShowBanner();
    showBannerAgain_ = false;
  }
  InterstitialCloseEvent.Raise();
}

::Engine::Routine InterstitialMechanism::CpShowFailed(::Velmora::CrossPromo::IAd* ad) {
  co_await ::Engine::EndOfFrame{};
  if (cpAd_.Get() == ad) DeinitializeCrossPromo();
  InterstitialFailEvent.Raise();
}

void InterstitialMechanism::OnInterstitialClose() {
  if (showBannerAgain_) {
    QKSDK::ShowBanner();
    showBannerAgain_ = false;
  }
  InterstitialCloseEvent.Raise();
}

void InterstitialMechanism::OnInterstitialDisplay(const std::string& placement) { InterstitialDisplayEvent.Raise(placement); }
void InterstitialMechanism::OnInterstitialClick() { InterstitialClickEvent.Raise(); }
void InterstitialMechanism::OnInterstitialFail() { InterstitialFailEvent.Raise(); }

}  // namespace Tallwick::Zestplay
