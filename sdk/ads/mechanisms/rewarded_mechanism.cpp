#include "sdk/ads/mechanisms/rewarded_mechanism.h"

#include "framework/crosspromo/rewarded.h"
#include "sdk/ads/mechanisms/promo_ads.h"
#include "sdk/ads/providers/i_ads_provider.h"

namespace Tallwick::Zestplay {

using ::Velmora::CrossPromo::AdUnit;

void RewardedMechanism::ConnectProvider(IAdsProvider& provider) {
  auto& c = providerConnections_;
  c.push_back(provider.VideoCachedSuccessfulEvent().Connect([this] { OnVideoCachedSuccessfulEvent(); }));
  c.push_back(provider.VideoDisplayEvent().Connect([this](const std::string& placement) { OnVideoDisplayEvent(placement); }));
  c.push_back(provider.VideoSuccessEvent().Connect([this] { OnVideoSuccessEvent(); }));
  c.push_back(provider.VideoFailEvent().Connect([this](const std::string& placement) { OnVideoFailEvent(placement); }));
  c.push_back(provider.VideoCanceledEvent().Connect([this] { OnVideoCanceledEvent(); }));
  c.push_back(provider.VideoClickEvent().Connect([this] { OnVideoClickEvent(); }));
}

void RewardedMechanism::OnVideoCachedSuccessfulEvent() { VideoCachedSuccessfulEvent.Raise(); }
void RewardedMechanism::OnVideoDisplayEvent(const std::string& placement) { VideoDisplayEvent.Raise(placement); }
void RewardedMechanism::OnVideoSuccessEvent() { VideoSuccessEvent.Raise(); }
void RewardedMechanism::OnVideoFailEvent(const std::string& placement) { VideoFailEvent.Raise(placement); }
void RewardedMechanism::OnVideoCanceledEvent() { VideoCanceledEvent.Raise(); }
void RewardedMechanism::OnVideoClickEvent() { VideoClickEvent.Raise(); }

void RewardedMechanism::LoadCp() {
  if (cpInterval_ < 0) return;
  // A null ad also fails the cast below, so having none and having the wrong kind both leave cpAd_
  // unchanged.
  auto ad = GetPromoAd(AdUnit::Rewarded);
  // Only the rewarded kind can say whether its reward was earned.
  if (!std::dynamic_pointer_cast<::Velmora::CrossPromo::Rewarded>(ad)) return;
  ::Velmora::CrossPromo::IAd* held = ad.get();
  cpAd_.Hold(std::move(ad), {
      [this] { OnVideoDisplayEvent(lastPlacement_); },
      [this, held] { StartRoutine(CpHidden(held)); },
      [this, held] { StartRoutine(CpShowFailed(held)); },
      [this] { OnVideoClickEvent(); },
  });
}

// withCP only decides whether a missing promotional ad is loaded; one already held counts either
// way once firstNonCPFired_ is set.
bool RewardedMechanism::IsRewardedReady(const std::string& placement, bool withCP) {
  if (auto* provider = adsProvider_.Get(); provider && provider->IsVideoAvailable(placement)) return true;
  if (!firstNonCPFired_) return false;
  if (withCP && !cpAd_) LoadCp();
  return static_cast<bool>(cpAd_);
}

bool RewardedMechanism::IsRewardedShowed() {
  auto* provider = adsProvider_.Get();
  return provider != nullptr && provider->IsVideoShowed();
}

bool RewardedMechanism::IsCpRewardedReady() {
  if (!cpAd_) LoadCp();
  return static_cast<bool>(cpAd_);
}

void RewardedMechanism::ShowRewarded(const std::string& placement) {
  lastPlacement_ = placement;
  // With an interval of 2, one network video brings the counter to 1, and 1 + 1 >= 2 makes the
  // next request promotional.
  if (cpInterval_ >= 1 && normalAdsCounter_ + 1 >= cpInterval_) {
    if (!cpAd_) LoadCp();
    if (cpAd_) {
      ShowCp();
      return;
    }
  }
  if (auto* provider = adsProvider_.Get(); provider && provider->IsVideoAvailable(placement)) {
    // From here on IsRewardedReady may count a promotional ad.
    firstNonCPFired_ = true;
    ++normalAdsCounter_;
    provider->ShowVideo(placement);
    return;
  }
  if (cpInterval_ >= 0) {
    if (!cpAd_) LoadCp();
    if (cpAd_) {
      ShowCp();
      return;
    }
  }
  StartRoutine(WaitBeforeFail());
}

::Engine::Routine RewardedMechanism::WaitBeforeFail() {
  // The wait keeps the fail event from being raised inside ShowRewarded itself.
  co_await ::Engine::EndOfFrame{};
  OnVideoFailEvent(lastPlacement_);
}

::Engine::Routine RewardedMechanism::CpHidden(::Velmora::CrossPromo::IAd* ad) {
  co_await ::Engine::EndOfFrame{};
  // An ad dropped or replaced during the wait ends here without an event, and the pointer is not
  // dereferenced.
  if (cpAd_.Get() != ad) co_return;
  // The cast holds because LoadCp keeps only ads that passed the check for Rewarded.
  const bool granted = static_cast<::Velmora::CrossPromo::Rewarded*>(ad)->GrantReward();
  if (granted) {
    OnVideoSuccessEvent();
  } else {
    OnVideoCanceledEvent();
  }
  // Dropped only after GrantReward, which needs the ad alive.
  DeinitializeCrossPromo();
  LoadCp();
}

::Engine::Routine RewardedMechanism::CpShowFailed(::Velmora::CrossPromo::IAd* ad) {
  co_await ::Engine::EndOfFrame{};
  if (cpAd_.Get() != ad) co_return;
  OnVideoFailEvent(lastPlacement_);
  DeinitializeCrossPromo();
  LoadCp();
}

}  // namespace Tallwick::Zestplay
