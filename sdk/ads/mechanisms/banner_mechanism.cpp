/*
 * Fills one banner slot from two sources, the provider's network banner and a held promotional ad,
 * with count_ and interval_ choosing between them. ShowBanner fills the slot and starts the timer,
 * Update asks for a reload once refreshTimer_ has passed, and HideBanner empties the slot.
 * bannerShouldBeShowed_ records that a banner is wanted, separately from whether one is up, which
 * lets AfterFullscreenAd restore a banner that FullscreenAdShowed took down.
 */
#include "sdk/ads/mechanisms/banner_mechanism.h"

#include "engine/core/console.h"
#include "engine/time/time.h"
#include "sdk/ads/mechanisms/promo_ads.h"
#include "sdk/ads/providers/i_ads_provider.h"
#include "sdk/ads/qksdk.h"
#include "sdk/ads/utils/invariant_number.h"

namespace Tallwick::Zestplay {
namespace {

::Engine::Ref<BannerMechanism>& TheInstance() {
  static ::Engine::Ref<BannerMechanism> instance;
  return instance;
}

}  // namespace

// A copy fills no slot and holds no ad of its own.
BannerMechanism::BannerMechanism(const BannerMechanism& other) : Behaviour(other) {}

BannerMechanism* BannerMechanism::Instance() { return TheInstance().Get(); }

bool BannerMechanism::BannerOnScreen() {
  auto* instance = Instance();
  return instance != nullptr && instance->bannerOnScreen_;
}

float BannerMechanism::Now() const { return ::Engine::Time::UnscaledTime(); }

void BannerMechanism::Awake() {
  TheInstance() = this;
  QKSDK::InterstitialCloseEvent += ::Engine::Bind(this, &BannerMechanism::AfterFullscreenAd);
  QKSDK::InterstitialFailEvent += ::Engine::Bind(this, &BannerMechanism::AfterFullscreenAd);
  QKSDK::VideoCancelEvent += ::Engine::Bind(this, &BannerMechanism::AfterFullscreenAd);
  QKSDK::VideoFailEvent += ::Engine::Bind(this, &BannerMechanism::AfterFullscreenAd);
  QKSDK::VideoSuccessEvent += ::Engine::Bind(this, &BannerMechanism::AfterFullscreenAd);
  subscribed_ = true;
}

void BannerMechanism::OnDestroy() {
  // Only an object whose Awake ran has handlers to take off.
  if (subscribed_) {
    QKSDK::InterstitialCloseEvent -= ::Engine::Bind(this, &BannerMechanism::AfterFullscreenAd);
    QKSDK::InterstitialFailEvent -= ::Engine::Bind(this, &BannerMechanism::AfterFullscreenAd);
    QKSDK::VideoCancelEvent -= ::Engine::Bind(this, &BannerMechanism::AfterFullscreenAd);
    QKSDK::VideoFailEvent -= ::Engine::Bind(this, &BannerMechanism::AfterFullscreenAd);
    QKSDK::VideoSuccessEvent -= ::Engine::Bind(this, &BannerMechanism::AfterFullscreenAd);
  }
  // The ad's handler captures this object; dropping the ad also silences reports already posted to
  // the main thread.
  currentlyDisplayedCrossPromoBanner_.Drop();
  // If a later object has awoken meanwhile, it stays the registered instance.
  if (TheInstance().Get() == this) TheInstance().Reset();
}

void BannerMechanism::SetAdsProvider(IAdsProvider* provider) {
  // The old provider must stop reaching CatchBanner even when the new one is null.
  catchConnection_.Disconnect();
  adsProvider_ = provider;
  if (provider != nullptr) catchConnection_ = provider->BannerShowEvent().Connect(::Engine::Bind(this, &BannerMechanism::CatchBanner));
}

void BannerMechanism::Update() {
  if (timerRunning_ && Now() - timer_ > refreshTimer_) ReloadBanners();
}

void BannerMechanism::ShowBanner() {
  if (!QKSDK::InitializationComplete() || bannerOnScreen_ || interstitialOnScreen_) return;
  // This also clears bannerShouldBeShowed_, so the flag has to be set after the call.
  HideBanner(true);
  bannerShouldBeShowed_ = true;

  const std::string refresh = QKSDK::GetParameter(kRefreshKey);
  if (refresh.empty()) {
    refreshTimer_ = kDefaultRefreshSeconds;
  } else if (auto seconds = Utils::ParseReal(refresh)) {
    refreshTimer_ = static_cast<float>(*seconds);
  } else {
    ::Engine::Console::Warning(std::string(kRefreshParseError) + "\"" + refresh + "\" is not a number");
  }
  // Covers a setting of 0 and also an unreadable one on the first show, when the field is still 0;
  // on later shows an unreadable setting keeps the previous value.
  if (refreshTimer_ == 0.0f) refreshTimer_ = kDefaultRefreshSeconds;
  timerRunning_ = true;
  timer_ = Now();

  const std::string interval = QKSDK::GetParameter(kIntervalKey);
  interval_ = 0;
  if (!interval.empty()) {
    if (auto value = Utils::ParseInt32(interval)) {
      interval_ = *value;
    } else {
      ::Engine::Console::Warning(std::string(kIntervalParseError) + "\"" + interval + "\" is not a whole number");
    }
  }

  // With an interval of 3, counts 0, 3 and 6 go to the promotional banner and the others to the
  // network. Testing for at least 1 first also keeps a zero interval out of the modulo.
  if (interval_ >= 1 && count_ % interval_ == 0) {
    voskOnScreen_ = true;
    if (!currentlyDisplayedCrossPromoBanner_) {
      currentlyDisplayedCrossPromoBanner_.Hold(GetPromoAd(::Velmora::CrossPromo::AdUnit::Banner),
                                              {[this] {
                                                 if (relayShown_) BannerShown.Raise();
                                               },
                                               {}, {}, {}});
    }
    if (auto* ad = currentlyDisplayedCrossPromoBanner_.Get()) {
      // Set before Show() so that the ad's report, which arrives later on the main thread, is
      // passed on; HideBanner clears it, so a report arriving after the hide is not.
      relayShown_ = true;
      ad->Show();
    }
    if (auto* provider = adsProvider_.Get()) provider->HideBanner();
    bannerOnScreen_ = true;
    ++count_;
    return;
  }
  if (auto* provider = adsProvider_.Get()) {
    provider->ShowBanner();
    bannerOnScreen_ = true;
    ++count_;
    return;
  }
  // Without a provider the request waits in a routine that looks for one every second; the flag
  // keeps repeated calls from starting a second routine.
  if (!bannerQueued_) StartRoutine(BannerQueue());
}

::Engine::Routine BannerMechanism::BannerQueue() {
  bannerQueued_ = true;
  while (true) {
    co_await ::Engine::WaitRealSeconds{1.0};
    if (auto* provider = adsProvider_.Get()) {
      provider->ShowBanner();
      bannerQueued_ = false;
      co_return;
    }
  }
}

void BannerMechanism::HideBanner(bool userAction) {
  // Adds up the promotional banner's time over several shows, so it must run before voskOnScreen_
  // is cleared. The second hide during a reload finds the flag false and adds nothing.
  if (voskOnScreen_) voskBannerTime_ += Now() - timer_;
  if (userAction) bannerShouldBeShowed_ = false;
  bannerOnScreen_ = voskOnScreen_ = timerRunning_ = false;
  relayShown_ = false;
  // With a refresh time of 20, shows of 12 and 9 seconds add up to 21, so the ad is dropped and
  // the next promotional turn requests a new one. After the first 12 it is only hidden and can be
  // shown again.
  if (voskBannerTime_ > refreshTimer_) {
    currentlyDisplayedCrossPromoBanner_.Drop();
    voskBannerTime_ = 0.0f;
  } else if (auto* ad = currentlyDisplayedCrossPromoBanner_.Get()) {
    ad->Hide();
  }
  if (auto* provider = adsProvider_.Get()) provider->HideBanner();
}

void BannerMechanism::ReloadBanners() {
  if (interval_ == 0) return;
  HideBanner(false);
  ShowBanner();
}

void BannerMechanism::FullscreenAdShowed() {
  interstitialOnScreen_ = true;
  if (bannerOnScreen_) HideBanner(false);
}

void BannerMechanism::AfterFullscreenAd() {
  // Must be cleared first, because ShowBanner returns at once while it is set.
  interstitialOnScreen_ = false;
  if (bannerShouldBeShowed_ && !bannerOnScreen_) ShowBanner();
}

void BannerMechanism::CatchBanner() {
  if (voskOnScreen_ && adsProvider_) adsProvider_->HideBanner();
}

}  // namespace Tallwick::Zestplay
