#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/routine/task.h"
#include "engine/scene/behaviour.h"
#include "framework/firebase/remote_config_table.h"
#include "framework/privacy/consent_type.h"

namespace Tallwick::Zestplay {

class AnalyticsTracker;
class AttributionProvider;
class BannerMechanism;
class ConversionReporter;
class DeviceRegionMechanism;
class IAdsProvider;
class InterstitialMechanism;
class RewardedMechanism;
class WhitelistMechanism;

// The advertising and attribution SDK's one entry point: a persistent scene object "QKSDK" whose
// children are the ad mechanisms, the analytics tracker, the attribution provider and the ads
// provider. It starts attribution and the ad network under the player's consent answers, and its
// static operations and events are what the game sees of advertisements. Main thread.
class QKSDK final : public ::Engine::Behaviour {
 public:
  static constexpr const char* kObjectName = "QKSDK";
  static constexpr std::string_view providerTag = "IS";
  static constexpr std::string_view UndefinedConsentMessage = "Consent is undefined! Configure the Consent Config Node.";
  static constexpr std::string_view kFirstSessionKey = "QKSDK_FIRST_SESSION";
  static constexpr std::string_view kNoAdsKey = "QKSDK_NO_ADS";
  static constexpr std::string_view kReviewPopupError = "Error while showing popup";
  static constexpr std::string_view kMissingParameterMessage = "QKSDK :: a required local parameter is missing: ";
  static constexpr double kDefaultDeeplinkWaitSeconds = 6.0;
  // Settings (docs/desktop-plugins.md) that stand in for two credentials of the local parameters;
  // their defaults are the shipped values.
  static constexpr std::string_view kDevKeySetting = "sdk.attributionDevKey";
  static constexpr std::string_view kAppKeySetting = "sdk.mediationAppKey";

  using ConversionData = nlohmann::json;

  // Raised on the main thread; handlers may be added and removed from any thread.
  static inline ::Engine::LockedEvent<> VideoSuccessEvent;
  static inline ::Engine::LockedEvent<> VideoFailEvent;
  static inline ::Engine::LockedEvent<> VideoCancelEvent;
  static inline ::Engine::LockedEvent<> VideoDisplayEvent;
  static inline ::Engine::LockedEvent<> VideoClickEvent;
  static inline ::Engine::LockedEvent<> InterstitialCloseEvent;
  static inline ::Engine::LockedEvent<> InterstitialDisplayEvent;
  static inline ::Engine::LockedEvent<> InterstitialClickEvent;
  static inline ::Engine::LockedEvent<> InterstitialFailEvent;
  static inline ::Engine::LockedEvent<> InitializationStartEvent;
  static inline ::Engine::LockedEvent<const ConversionData&> ReceivedConversionData;
  static inline ::Engine::LockedEvent<> BannerDisplayEvent;
  static inline ::Engine::LockedEvent<> BackFromBackgroundEvent;
  // Sign-in events of another platform's game service: never raised here.
  static inline ::Engine::LockedEvent<> LoginInGCSuccessfullEvent;
  static inline ::Engine::LockedEvent<> LoginInGCFailEvent;
  static inline ::Engine::LockedEvent<> LoggedOutGC;
  static inline ::Engine::LockedEvent<> SocialInitComplete;

  // Starts the facade unless it exists, was destroyed, or no world runs.
  static void StartQKSDK();
  // Starts the facade when there is none yet; null once it was destroyed.
  static QKSDK* Instance();
  static bool InitializationComplete();

  static std::string GetLocalParameter(std::string_view key);
  static std::string GetRemoteParameter(std::string_view key);
  // The remote value when it is not empty, else the local one.
  static std::string GetParameter(std::string_view key);

  static bool IsInterstitialReady(const std::string& placement);
  static bool IsRewardedReady(const std::string& placement, bool withCP);
  static bool IsRewardedShowed();
  static void ShowInterstitial(const std::string& placement);
  static void ShowRewarded(const std::string& placement);
  static void ShowBanner();
  static void HideBanner();
  static void StartCachingInterstitial();
  static void DisableAds(bool pernament);
  static std::string GetAppId();
  static void SetReviewMode(bool reviewMode);
  static std::string GetDeviceRegion();
  // Completes when the consent view has finished; fails when the view failed.
  static ::Engine::Task<void> ShowConsent();
  static void TrackNoRewardedVideo(const std::string& placement);
  static void ShowWifiSettings();

  // Forgets the facade and everything the process knew of it, as a new process begins.
  static void ResetForNewProcess();

  QKSDK() = default;
  QKSDK(const QKSDK&) = delete;
  ~QKSDK() override;

  bool IsFirstSession() const { return isFirstSession_; }
  bool NoAds() const { return noAds_; }
  bool AdsInitialized() const { return adsInitialized_; }
  bool IsPaused() const { return isPaused_; }
  IAdsProvider* AdsProvider() const;
  AttributionProvider* Attribution() const { return attributionProvider_.Get(); }
  AnalyticsTracker* Tracker() const { return analyticsTracker_.Get(); }
  InterstitialMechanism* Interstitials() const { return interstitialMechanism_.Get(); }
  RewardedMechanism* Rewarded() const { return rewardedMechanism_.Get(); }
  WhitelistMechanism* Whitelist() const { return whitelistMechanism_.Get(); }
  DeviceRegionMechanism* DeviceRegion() const { return deviceRegionMechanism_.Get(); }
  bool HasConfiguration() const { return configuration_.has_value(); }

 protected:
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  // The start steps after the object exists (not the engine's Start, which comes a frame later).
  void StartFacade();
  void LoadConfiguration();
  void OnCoreInitialization();
  void OnCoreDeinitialization();
  void OnConsentStatusChanged(::Velmora::Privacy::ConsentType type, ::Velmora::Privacy::ConsentStatus status);
  void OnFirebaseRemoteConfigInitializedSuccessfulEvent();
  void WaitForFetchSuccessfulConfig(const ::Velmora::Firebase::RemoteConfigTable& values);
  void WaitForFetchFailConfig();
  void TesterGUIFetchedSuccessfulEvent(const ::Velmora::Firebase::RemoteConfigTable& values);
  void TesterGUIFetchedFailEvent();
  void OnSocialInitComplete();
  void OnReceivedConversionData();
  void CheckAndInitProviders();
  bool CheckIfIdfaReady() const;
  void InitAttribution();
  ::Engine::Routine WaitBeforeInitAdsProvider();
  double ShouldWaitBeforeIS() const;
  void InitAds();
  void CreateProviderObject();
  void SetAdEvents();
  static void CheckIfConsentDefined();
  void ShowIdfaPopupInReview();
  std::string LocalValue(std::string_view key) const;
  void RequireLocalParameter(std::string_view key);

  template <typename T>
  T& AddChild(const char* name);

  bool isPaused_ = false;
  std::optional<std::map<std::string, std::string, std::less<>>> configuration_;
  ::Engine::Ref<::Engine::Component> adsProvider_;
  ::Engine::Ref<AttributionProvider> attributionProvider_;
  ::Engine::Ref<AnalyticsTracker> analyticsTracker_;
  ::Engine::Ref<WhitelistMechanism> whitelistMechanism_;
  ::Engine::Ref<DeviceRegionMechanism> deviceRegionMechanism_;
  bool isFirstSession_ = false;
  bool noAds_ = false;
  bool shouldWaitForAttPopup_ = false;
  bool adsInitialized_ = false;
  ::Engine::Ref<InterstitialMechanism> interstitialMechanism_;
  ::Engine::Ref<RewardedMechanism> rewardedMechanism_;
  bool isSocialCcpaSet_ = false;
  bool reviewPopupShowed_ = false;
  bool isSocialInitStarted_ = false;

  std::unique_ptr<ConversionReporter> conversionReporter_;
  bool subscribedToCore_ = false;
  ::Engine::Connection consentConnection_;
  ::Engine::Connection fetchRequestConnection_;
  ::Engine::Connection waitForFetchSucceeded_;
  ::Engine::Connection waitForFetchFailed_;
  ::Engine::Connection testerSucceeded_;
  ::Engine::Connection testerFailed_;
  ::Engine::Connection conversionConnection_;
  ::Engine::Connection initAdsOnConversion_;
  std::vector<::Engine::Connection> adEventConnections_;
  ::Engine::Connection bannerShownConnection_;
  std::vector<std::string> reportedMissing_;
};

}  // namespace Tallwick::Zestplay
