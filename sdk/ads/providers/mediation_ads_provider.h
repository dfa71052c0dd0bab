/*
 * Declares the component that stands between the game's ad facade and the mediation SDK.
 * QKSDK::InitAds drives it in a fixed order: it creates the object, stores consent, connects
 * listeners, hands the provider to the banner, interstitial and rewarded mechanisms, and calls
 * Initialize last. Requests then come in through the IAdsProvider methods, while the SDK's answers
 * come in through the private On... handlers and leave through the event members. The two sides
 * share the placement strings, the state flags and the retry counter, so a change to one of these
 * affects both directions.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"
#include "platform/ads/mediation_sdk.h"
#include "sdk/ads/providers/i_ads_provider.h"

namespace Tallwick::Zestplay {

// A forward declaration is enough here because the header only stores a reference to the tracker
// and returns a pointer to it. Code that calls the tracker has to include its header itself.
class AdImpressionTracker;

// The ads provider over the mediation SDK: loads, shows and reports interstitials, rewarded videos
// and banners by placement, applies consent and the user segment, and reports every impression with
// revenue to the impression tracker, analytics and the attribution SDK's ad-revenue module. The
// mediation SDK's impression reports come from another thread and are handed to the main thread.
class MediationAdsProvider : public ::Engine::Behaviour, public IAdsProvider {
 public:
  // Also serves as the name of the scene object that QKSDK::CreateProviderObject makes for this
  // component.
  static constexpr const char* kTypeName = "MediationAdsProvider";
  static constexpr double ResetAdsCacheTime = 5.0;
  static constexpr std::string_view kShowedVideoKey = "qksdk_showed_video";
  static constexpr std::string_view kCanceledVideoKey = "qksdk_canceled_video";
  static constexpr std::string_view kNoAdvertisingIdConsent = "Advertising identifier consent not granted!";
  static constexpr std::string_view kDisableImpressionsKey = "QKSDK_DISABLE_SENDING_IMPRESSION_DATA_IS";
  static constexpr std::string_view kImpressionEvent = "ad_impression";

  // The mediation network's name, and the prefixes of the remote segment parameters built from it.
  static std::string AdMediationName();
  static std::string CustomSegmentNamePrefix();
  static std::string CustomSegmentValuePrefix();

  MediationAdsProvider() = default;
  // Declared by hand, so the compiler's member-by-member copy is not used. Such a copy would share
  // alive_ between two providers, although that pointer can lead back to only one of them.
  MediationAdsProvider(const MediationAdsProvider& other);

  ::Engine::Event<>& AdFailEvent() override { return adFail_; }
  ::Engine::Event<>& EndOfAdEvent() override { return endOfAd_; }
  ::Engine::Event<>& InterstitialCachedSuccessfulEvent() override { return interstitialCachedSuccessful_; }
  ::Engine::Event<>& InterstitialCachedFailEvent() override { return interstitialCachedFail_; }
  ::Engine::Event<const std::string&>& InterstitialDisplayEvent() override { return interstitialDisplay_; }
  ::Engine::Event<>& InterstitialClickedEvent() override { return interstitialClicked_; }
  ::Engine::Event<>& GetInterstitialRequestEvent() override { return getInterstitialRequest_; }
  ::Engine::Event<>& VideoCachedSuccessfulEvent() override { return videoCachedSuccessful_; }
  ::Engine::Event<>& VideoCachedFailEvent() override { return videoCachedFail_; }
  ::Engine::Event<const std::string&>& VideoDisplayEvent() override { return videoDisplay_; }
  ::Engine::Event<>& VideoSuccessEvent() override { return videoSuccess_; }
  ::Engine::Event<const std::string&>& VideoFailEvent() override { return videoFail_; }
  ::Engine::Event<>& VideoCanceledEvent() override { return videoCanceled_; }
  ::Engine::Event<>& VideoClickEvent() override { return videoClick_; }
  ::Engine::Event<>& GetVideoRequestEvent() override { return getVideoRequest_; }
  ::Engine::Event<>& BannerShowEvent() override { return bannerShow_; }
  ::Engine::Event<>& BannerHideEvent() override { return bannerHide_; }
  ::Engine::Event<>& BannerIsNotShownEvent() override { return bannerIsNotShown_; }
  ::Engine::Event<const std::string&>& ClickOnBannerEvent() override { return clickOnBanner_; }

  // QKSDK passes the opposite of its manual caching setting: "manual_interstitial_caching" set to
  // "TRUE" arrives here as false, and other values, or none, arrive as true. With false, the game
  // is expected to ask for interstitials through StartCachingInterstitial.
  void Initialize(bool autoInterstitialCaching) override;
  // Only stores the answer; this call passes nothing on to the mediation SDK. QKSDK makes it
  // before Initialize, so the value is already in place when initialization begins.
  void SetConsent(bool hasConsent) override { consent_ = hasConsent; }
  void StartCachingInterstitial() override;
  bool IsInterstitialReady(const std::string& placement) override;
  void ShowAdWithLocation(const std::string& placement) override;
  bool IsVideoAvailable(const std::string& placement) override;
  bool IsVideoShowed() override { return isVideoShowed_; }
  void ShowVideo(const std::string& placement) override;
  void ShowBanner() override;
  void HideBanner() override;

  // Can be null, because the reference starts out empty, so callers need to check the result.
  AdImpressionTracker* ImpressionTracker() const { return impressionTracker_.Get(); }
  bool MediationInitialized() const { return mediationInitialized_; }
  int RetryInterstitialAttempt() const { return retryInterstitialAttempt_; }

 protected:
  // These hooks are virtual so that a subclass can add work around an event. An override that does
  // not call the base version keeps the event from reaching its listeners.
  virtual void OnGetVideoRequestEvent() { getVideoRequest_.Raise(); }
  virtual void OnVideoCachedSuccessfulEvent() { videoCachedSuccessful_.Raise(); }
  virtual void OnVideoCachedFailEvent() { videoCachedFail_.Raise(); }
  virtual void OnVideoClickEvent() { videoClick_.Raise(); }
  // The placement comes from a field and not from an argument, so lastRewardedPlacement_ must be
  // set before this runs; otherwise listeners get the previous placement, or an empty string if
  // there was none. They receive a reference to the field itself and should copy the text if they
  // need it later.
  virtual void OnVideoDisplayEvent() { videoDisplay_.Raise(lastRewardedPlacement_); }

  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  void SubscribeToMediation();
  void SendSegment();
  void ChangeConsent(bool consent);
  void ApplyUserId();
  static void WarnWithoutAdvertisingIdConsent();
  void LoadInterstitial();
  void RetryInterstitial();
  void LoadBanner();
  void HideNetworkBanner();
  void HandleImpression(const ::Platform::Ads::MediationImpression& impression);
  static void AddToCounter(std::string_view key, int amount);
  float Now() const;

  // Mediation SDK events.
  void OnInitializationCompleted();
  void OnInterstitialReady();
  void OnInterstitialLoadFailed(const std::string& error);
  void OnInterstitialOpened();
  void OnInterstitialClicked();
  void OnInterstitialClosed();
  void OnInterstitialShowFailed(const std::string& error);
  void OnRewardedAvailabilityChanged(bool available);
  void OnRewardedRewarded(const std::string& placement);
  void OnRewardedClosed();
  void OnRewardedShowFailed(const std::string& error);
  void OnBannerLoaded();
  void OnBannerLoadFailed(const std::string& error);
  void OnBannerClicked();

  ::Engine::Routine AtEndOfFrame(std::function<void()> work);
  ::Engine::Routine AfterRealSeconds(double seconds, std::function<void()> work);

  bool wasRewarded_ = false;
  bool isVideoShowed_ = false;
  bool isBannerVisible_ = false;
  bool isBannerCached_ = false;
  bool bannerShowed_ = false;
  bool isBannerCaching_ = false;
  bool interstitialCaching_ = false;
  // Starts as false, so a provider that has not been told about consent behaves as if it was not
  // given.
  bool consent_ = false;
  bool isAdShow_ = false;
  bool whileCachingInterstitial_ = false;
  float lastInterstitialCacheTime_ = 0.0f;
  float lastBannerCacheTime_ = 0.0f;
  int retryInterstitialAttempt_ = 0;
  std::string lastInterstitialPlacement_;
  std::string lastRewardedPlacement_;
  bool mediationInitialized_ = false;
  ::Engine::Ref<AdImpressionTracker> impressionTracker_;

  ::Engine::Event<> bannerShow_, bannerHide_, bannerIsNotShown_;
  ::Engine::Event<const std::string&> clickOnBanner_;
  ::Engine::Event<> interstitialCachedSuccessful_, interstitialCachedFail_, interstitialClicked_;
  ::Engine::Event<const std::string&> interstitialDisplay_;
  ::Engine::Event<> getInterstitialRequest_, adFail_, endOfAd_, videoSuccess_;
  ::Engine::Event<const std::string&> videoFail_;
  ::Engine::Event<> videoCanceled_, videoCachedSuccessful_, videoCachedFail_, videoClick_;
  ::Engine::Event<const std::string&> videoDisplay_;
  ::Engine::Event<> getVideoRequest_;

  std::vector<::Engine::Connection> mediationConnections_;
  ::Engine::Connection consentConnection_;
  // Lets impression reports from the mediation SDK's thread find the provider on the main thread
  // only while it exists.
  std::shared_ptr<MediationAdsProvider*> alive_;
  ::Engine::Delegate<void(const ::Platform::Ads::MediationImpression&)> impressionHandler_;
  bool userIdSet_ = false;
};

}  // namespace Tallwick::Zestplay
