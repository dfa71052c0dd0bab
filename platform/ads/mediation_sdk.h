#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/event.h"

namespace Platform::Ads {

// One paid impression as the mediation SDK reports it: its own record of keys and values, and the
// fields the game reads out of it.
struct MediationImpression {
  nlohmann::json allData = nlohmann::json::object();
  std::string adNetwork;
  std::string adUnit;
  std::string instanceName;
  std::optional<double> revenue;
};

// Custom parameters sent with the user segment.
struct MediationSegment {
  std::vector<std::pair<std::string, std::string>> customParameters;
};

// What the mediation SDK reports. Every event is raised on the main thread, except
// ImpressionDataReady, which comes from the thread the SDK reports impressions on.
struct MediationEvents {
  Engine::Event<> InitializationCompleted;
  Engine::LockedEvent<const MediationImpression&> ImpressionDataReady;

  Engine::Event<> InterstitialReady;
  Engine::Event<const std::string&> InterstitialLoadFailed;  // the SDK's reason
  Engine::Event<> InterstitialOpened;
  Engine::Event<> InterstitialShowSucceeded;
  Engine::Event<> InterstitialClicked;
  Engine::Event<> InterstitialClosed;
  Engine::Event<const std::string&> InterstitialShowFailed;

  Engine::Event<bool> RewardedAvailabilityChanged;
  Engine::Event<> RewardedOpened;
  Engine::Event<const std::string&> RewardedRewarded;  // the placement
  Engine::Event<> RewardedClosed;
  Engine::Event<const std::string&> RewardedShowFailed;
  Engine::Event<> RewardedStarted;
  Engine::Event<> RewardedEnded;

  Engine::Event<> BannerLoaded;
  Engine::Event<const std::string&> BannerLoadFailed;
  Engine::Event<> BannerClicked;
  Engine::Event<> BannerScreenPresented;
  Engine::Event<> BannerScreenDismissed;
  Engine::Event<> BannerLeftApplication;

  Engine::Event<const std::string&> SegmentReceived;  // the segment's name
};

enum class BannerSize { Smart };
enum class BannerPosition { Bottom };

// The ad-mediation SDK: interstitial, rewarded and banner ads by placement, consent and user
// settings, an ad-quality module and impression data with revenue. Main thread, unless a call says.
class IMediationSdk {
 public:
  virtual ~IMediationSdk() = default;

  // The network's name as it is sent with impressions and banner clicks.
  virtual std::string Name() const = 0;
  // The version text of the SDK's engine plug-in.
  virtual std::string PluginVersion() const = 0;

  virtual MediationEvents& Events() = 0;

  // Starts the SDK; InitializationCompleted follows.
  virtual void Init(const std::string& appKey) = 0;
  virtual void SetUserId(const std::string& userId) = 0;
  virtual void SetConsent(bool consent) = 0;
  virtual void SetMetaData(const std::string& key, const std::string& value) = 0;
  virtual void SetSegment(const MediationSegment& segment) = 0;
  // Rewards reported by the SDK itself rather than by a server.
  virtual void SetClientSideCallbacks(bool enabled) = 0;
  virtual void ShouldTrackNetworkState(bool track) = 0;
  virtual void OnApplicationPause(bool paused) = 0;
  // The social network's audience-ads data-processing options, set through its adapter.
  virtual void SetAudienceDataProcessingOptions(const std::vector<std::string>& options) = 0;

  virtual bool IsInterstitialReady() = 0;
  virtual bool IsInterstitialPlacementCapped(const std::string& placement) = 0;
  virtual void LoadInterstitial() = 0;
  virtual void ShowInterstitial(const std::string& placement) = 0;

  virtual bool IsRewardedVideoAvailable() = 0;
  virtual bool IsRewardedVideoPlacementCapped(const std::string& placement) = 0;
  virtual void ShowRewardedVideo(const std::string& placement) = 0;

  virtual void LoadBanner(BannerSize size, BannerPosition position) = 0;
  virtual void DisplayBanner() = 0;
  virtual void HideBanner() = 0;
  virtual void DestroyBanner() = 0;

  virtual void AdQualityInitialize(const std::string& appKey) = 0;
  virtual void AdQualitySetUserConsent(bool consent) = 0;
  virtual void ValidateIntegration() = 0;
};

}  // namespace Platform::Ads
