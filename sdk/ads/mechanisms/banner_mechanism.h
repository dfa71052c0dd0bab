#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"
#include "sdk/ads/mechanisms/held_promo_ad.h"

namespace Tallwick::Zestplay {

class IAdsProvider;

// Keeps the SDK's banner: the network banner through the ads provider, every N-th slot a
// promotional banner, a refresh on a timer so the two alternate, and the banner taken down while a
// full-screen ad is on screen and put back afterwards.
class BannerMechanism : public ::Engine::Behaviour {
 public:
  static constexpr const char* kObjectName = "BannerMechanism";
  static constexpr std::string_view kRefreshKey = "BannerRefreshTime";
  static constexpr std::string_view kIntervalKey = "VoskBannerInterval";
  static constexpr float kDefaultRefreshSeconds = 20.0f;
  static constexpr std::string_view kRefreshParseError = "vosk banner time refresh parse error: ";
  static constexpr std::string_view kIntervalParseError = "vosk banner interval parse error: ";

  // A promotional banner reports that it is shown; raised on the main thread.
  ::Engine::Event<> BannerShown;
  ::Engine::Event<>& BannerShowedEvent() { return BannerShown; }

  BannerMechanism() = default;
  BannerMechanism(const BannerMechanism& other);

  static BannerMechanism* Instance();
  static bool BannerOnScreen();

  IAdsProvider* AdsProvider() const { return adsProvider_.Get(); }
  void SetAdsProvider(IAdsProvider* provider);

  void ShowBanner();
  void HideBanner(bool userAction);
  void ReloadBanners();
  // A full-screen ad is about to show.
  void FullscreenAdShowed();
  void AfterFullscreenAd();
  // A network banner that finished loading late while a promotional one holds the slot goes again.
  void CatchBanner();

  bool IsBannerOnScreen() const { return bannerOnScreen_; }
  bool BannerShouldBeShowed() const { return bannerShouldBeShowed_; }
  bool VoskOnScreen() const { return voskOnScreen_; }
  bool InterstitialOnScreen() const { return interstitialOnScreen_; }
  std::int32_t Count() const { return count_; }
  std::int32_t Interval() const { return interval_; }
  float RefreshTimer() const { return refreshTimer_; }
  bool HoldsPromoBanner() const { return static_cast<bool>(currentlyDisplayedCrossPromoBanner_); }

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  ::Engine::Routine BannerQueue();
  float Now() const;

  bool bannerOnScreen_ = false;
  bool bannerShouldBeShowed_ = false;
  std::int32_t count_ = 0;
  std::int32_t interval_ = 0;
  float timer_ = 0.0f;
  float refreshTimer_ = 0.0f;
  bool timerRunning_ = false;
  float voskBannerTime_ = 0.0f;
  bool voskOnScreen_ = false;
  bool interstitialOnScreen_ = false;
  bool bannerQueued_ = false;
  ::Engine::Ref<IAdsProvider> adsProvider_;
  HeldPromoAd currentlyDisplayedCrossPromoBanner_;
  // The promotional banner's Shown reaches BannerShown only while it holds the slot.
  bool relayShown_ = false;
  ::Engine::Connection catchConnection_;
  bool subscribed_ = false;
};

}  // namespace Tallwick::Zestplay
