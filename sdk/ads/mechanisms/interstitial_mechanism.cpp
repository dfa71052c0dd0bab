#include "sdk/ads/mechanisms/interstitial_mechanism.h"

#include "framework/core/core.h"
#include "framework/firebase/i_firebase_remote_config_service.h"
#include "sdk/ads/mechanisms/banner_mechanism.h"
#include "sdk/ads/mechanisms/mechanism_config.h"
#include "sdk/ads/mechanisms/promo_ads.h"
#include "sdk/ads/providers/i_ads_provider.h"
#include "sdk/ads/qksdk.h"

namespace Tallwick::Zestplay {

using ::Velmora::Core;
using ::Velmora::CrossPromo::AdUnit;

// A copy holds no ad and no provider of its own.
InterstitialMechanism::InterstitialMechanism(const InterstitialMechanism& other) : Behaviour(other) {}

void InterstitialMechanism::Initialize() {
  if (auto remote = Core::GetService<::Velmora::Firebase::IFirebaseRemoteConfigService>()) {
    if (remote->IsRemoteConfigLoaded()) GetConfiguration(remote->RemoteConfig());
    configConnection_ = remote->RemoteConfigLoadingSucceeded().Connect(::Engine::Bind(this, &InterstitialMechanism::GetConfiguration));
  }
  if (!subscribedToCore_) {
    Core::WillDeinitialize() += ::Engine::Bind(this, &InterstitialMechanism::DeinitializeCrossPromo);
    subscribedToCore_ = true;
  }
}

void InterstitialMechanism::OnDestroy() {
  if (subscribedToCore_) Core::WillDeinitialize() -= ::Engine::Bind(this, &InterstitialMechanism::DeinitializeCrossPromo);
  cpInterstitial_.Drop();
}

void InterstitialMechanism::GetConfiguration(const ::Velmora::Firebase::RemoteConfigTable&) {
  if (PromoInterval::PossibleFirst(kPossibleFirstKey)) firstNonCPFired_ = true;
  if (!PromoInterval::Read(kIntervalKey, cpInterstitialInterval_)) return;
  if (cpInterstitialInterval_ >= 1 && !cpInterstitial_ && firstNonCPFired_) LoadCpInterstitial();
}

void InterstitialMechanism::SetAdsProvider(IAdsProvider* provider) {
  if (adsProvider_ || provider == nullptr) return;
  adsProvider_ = provider;
  providerConnections_.push_back(provider->EndOfAdEvent().Connect(::Engine::Bind(this, &InterstitialMechanism::OnInterstitialClose)));
  providerConnections_.push_back(provider->InterstitialClickedEvent().Connect(::Engine::Bind(this, &InterstitialMechanism::OnInterstitialClick)));
  providerConnections_.push_back(
      provider->InterstitialDisplayEvent().Connect(::Engine::Bind(this, &InterstitialMechanism::OnInterstitialDisplay)));
  providerConnections_.push_back(provider->AdFailEvent().Connect(::Engine::Bind(this, &InterstitialMechanism::OnInterstitialFail)));
}

void InterstitialMechanism::LoadCpInterstitial() {
  if (cpInterstitialInterval_ < 0) return;
  auto ad = GetPromoAd(AdUnit::Interstitial);
  if (!ad) return;
  ::Velmora::CrossPromo::IAd* held = ad.get();
  cpInterstitial_.Hold(std::move(ad), {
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

void InterstitialMechanism::DestroyCpInterstitial() { cpInterstitial_.Drop(); }

void InterstitialMechanism::DeinitializeCrossPromo() { DestroyCpInterstitial(); }

bool InterstitialMechanism::IsInterstitialReady(const std::string& placement) {
  if (auto* provider = adsProvider_.Get(); provider && provider->IsInterstitialReady(placement)) return true;
  if (!firstNonCPFired_) return false;
  if (cpInterstitial_) return true;
  LoadCpInterstitial();
  return static_cast<bool>(cpInterstitial_);
}

bool InterstitialMechanism::IsCpInterstitalReady() {
  if (!cpInterstitial_) LoadCpInterstitial();
  return static_cast<bool>(cpInterstitial_);
}

void InterstitialMechanism::StartCachingInterstitial() {
  if (auto* provider = adsProvider_.Get()) provider->StartCachingInterstitial();
}

void InterstitialMechanism::ShowCp() {
  normalAdsCounter_ = 0;
  cpInterstitial_.Get()->Show();
}

void InterstitialMechanism::ShowInterstitial(const std::string& placement) {
  lastPlacement_ = placement;
  if (cpInterstitialInterval_ >= 1 && normalAdsCounter_ + 1 >= cpInterstitialInterval_) {
    if (!cpInterstitial_) LoadCpInterstitial();
    if (cpInterstitial_) {
      firstNonCPFired_ = true;
      ShowCp();
      return;
    }
  }
  if (auto* provider = adsProvider_.Get(); provider && provider->IsInterstitialReady(placement)) {
    ++normalAdsCounter_;
    provider->ShowAdWithLocation(placement);
    return;
  }
  if (cpInterstitialInterval_ < 0) {
    StartRoutine(WaitBeforeFail());
    return;
  }
  if (!cpInterstitial_) LoadCpInterstitial();
  if (cpInterstitial_) {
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
  if (cpInterstitial_.Get() == ad) DestroyCpInterstitial();
  if (showBannerAgain_) {
    QKSDK::ShowBanner();
    showBannerAgain_ = false;
  }
  InterstitialCloseEvent.Raise();
}

::Engine::Routine InterstitialMechanism::CpShowFailed(::Velmora::CrossPromo::IAd* ad) {
  co_await ::Engine::EndOfFrame{};
  if (cpInterstitial_.Get() == ad) DestroyCpInterstitial();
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
