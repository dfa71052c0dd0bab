#include "sdk/ads/mechanisms/rewarded_mechanism.h"

#include "framework/core/core.h"
#include "framework/crosspromo/rewarded.h"
#include "framework/firebase/i_firebase_remote_config_service.h"
#include "sdk/ads/mechanisms/mechanism_config.h"
#include "sdk/ads/mechanisms/promo_ads.h"
#include "sdk/ads/providers/i_ads_provider.h"

namespace Tallwick::Zestplay {

using ::Velmora::Core;
using ::Velmora::CrossPromo::AdUnit;

// A copy holds no ad and no provider of its own.
RewardedMechanism::RewardedMechanism(const RewardedMechanism& other) : Behaviour(other) {}

void RewardedMechanism::Initialize() {
  if (auto remote = Core::GetService<::Velmora::Firebase::IFirebaseRemoteConfigService>()) {
    if (remote->IsRemoteConfigLoaded()) GetConfiguration(remote->RemoteConfig());
    configConnection_ = remote->RemoteConfigLoadingSucceeded().Connect(::Engine::Bind(this, &RewardedMechanism::GetConfiguration));
  }
  if (!subscribedToCore_) {
    Core::WillDeinitialize() += ::Engine::Bind(this, &RewardedMechanism::DeinitializeCrossPromo);
    subscribedToCore_ = true;
  }
}

void RewardedMechanism::OnDestroy() {
  if (subscribedToCore_) Core::WillDeinitialize() -= ::Engine::Bind(this, &RewardedMechanism::DeinitializeCrossPromo);
  cpRewarded_.Drop();
}

void RewardedMechanism::GetConfiguration(const ::Velmora::Firebase::RemoteConfigTable&) {
  if (PromoInterval::PossibleFirst(kPossibleFirstKey)) firstNonCPFired_ = true;
  if (!PromoInterval::Read(kIntervalKey, cpRewardedInterval_)) return;
  if (cpRewardedInterval_ >= 1 && !cpRewarded_ && firstNonCPFired_) LoadCpRewarded();
}

void RewardedMechanism::SetAdsProvider(IAdsProvider* provider) {
  if (adsProvider_ || provider == nullptr) return;
  adsProvider_ = provider;
  auto& c = providerConnections_;
  c.push_back(provider->VideoCachedSuccessfulEvent().Connect([this] { OnVideoCachedSuccessfulEvent(); }));
  c.push_back(provider->VideoDisplayEvent().Connect([this](const std::string& placement) { OnVideoDisplayEvent(placement); }));
  c.push_back(provider->VideoSuccessEvent().Connect([this] { OnVideoSuccessEvent(); }));
  c.push_back(provider->VideoFailEvent().Connect([this](const std::string& placement) { OnVideoFailEvent(placement); }));
  c.push_back(provider->VideoCanceledEvent().Connect([this] { OnVideoCanceledEvent(); }));
  c.push_back(provider->VideoClickEvent().Connect([this] { OnVideoClickEvent(); }));
}

void RewardedMechanism::OnVideoCachedSuccessfulEvent() { VideoCachedSuccessfulEvent.Raise(); }
void RewardedMechanism::OnVideoDisplayEvent(const std::string& placement) { VideoDisplayEvent.Raise(placement); }
void RewardedMechanism::OnVideoSuccessEvent() { VideoSuccessEvent.Raise(); }
void RewardedMechanism::OnVideoFailEvent(const std::string& placement) { VideoFailEvent.Raise(placement); }
void RewardedMechanism::OnVideoCanceledEvent() { VideoCanceledEvent.Raise(); }
void RewardedMechanism::OnVideoClickEvent() { VideoClickEvent.Raise(); }

void RewardedMechanism::LoadCpRewarded() {
  if (cpRewardedInterval_ < 0) return;
  auto ad = GetPromoAd(AdUnit::Rewarded);
  // Only the rewarded kind can say whether its reward was earned.
  if (!std::dynamic_pointer_cast<::Velmora::CrossPromo::Rewarded>(ad)) return;
  ::Velmora::CrossPromo::IAd* held = ad.get();
  cpRewarded_.Hold(std::move(ad), {
      [this] { OnVideoDisplayEvent(lastPlacement_); },
      [this, held] { StartRoutine(CpHidden(held)); },
      [this, held] { StartRoutine(CpShowFailed(held)); },
      [this] { OnVideoClickEvent(); },
  });
}

void RewardedMechanism::DestroyCpRewarded() { cpRewarded_.Drop(); }

void RewardedMechanism::DeinitializeCrossPromo() { DestroyCpRewarded(); }

bool RewardedMechanism::IsRewardedReady(const std::string& placement, bool withCP) {
  if (auto* provider = adsProvider_.Get(); provider && provider->IsVideoAvailable(placement)) return true;
  if (!firstNonCPFired_) return false;
  if (withCP && !cpRewarded_) LoadCpRewarded();
  return static_cast<bool>(cpRewarded_);
}

bool RewardedMechanism::IsRewardedShowed() {
  auto* provider = adsProvider_.Get();
  return provider != nullptr && provider->IsVideoShowed();
}

bool RewardedMechanism::IsCpRewardedReady() {
  if (!cpRewarded_) LoadCpRewarded();
  return static_cast<bool>(cpRewarded_);
}

void RewardedMechanism::ShowCp() {
  normalAdsCounter_ = 0;
  cpRewarded_.Get()->Show();
}

void RewardedMechanism::ShowRewarded(const std::string& placement) {
  lastPlacement_ = placement;
  if (cpRewardedInterval_ >= 1 && normalAdsCounter_ + 1 >= cpRewardedInterval_) {
    if (!cpRewarded_) LoadCpRewarded();
    if (cpRewarded_) {
      ShowCp();
      return;
    }
  }
  if (auto* provider = adsProvider_.Get(); provider && provider->IsVideoAvailable(placement)) {
    firstNonCPFired_ = true;
    ++normalAdsCounter_;
    provider->ShowVideo(placement);
    return;
  }
  if (cpRewardedInterval_ >= 0) {
    if (!cpRewarded_) LoadCpRewarded();
    if (cpRewarded_) {
      ShowCp();
      return;
    }
  }
  StartRoutine(WaitBeforeFail());
}

::Engine::Routine RewardedMechanism::WaitBeforeFail() {
  co_await ::Engine::EndOfFrame{};
  OnVideoFailEvent(lastPlacement_);
}

::Engine::Routine RewardedMechanism::CpHidden(::Velmora::CrossPromo::IAd* ad) {
  co_await ::Engine::EndOfFrame{};
  if (cpRewarded_.Get() != ad) co_return;
  const bool granted = static_cast<::Velmora::CrossPromo::Rewarded*>(ad)->GrantReward();
  if (granted) {
    OnVideoSuccessEvent();
  } else {
    OnVideoCanceledEvent();
  }
  DestroyCpRewarded();
  LoadCpRewarded();
}

::Engine::Routine RewardedMechanism::CpShowFailed(::Velmora::CrossPromo::IAd* ad) {
  co_await ::Engine::EndOfFrame{};
  if (cpRewarded_.Get() != ad) co_return;
  OnVideoFailEvent(lastPlacement_);
  DestroyCpRewarded();
  LoadCpRewarded();
}

}  // namespace Tallwick::Zestplay
