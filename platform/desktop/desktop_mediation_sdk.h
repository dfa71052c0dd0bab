#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/mediation_sdk.h"
#include "platform/desktop/mediation_ad_overlay.h"
#include "platform/desktop/plugin_record.h"

namespace Platform {

// The desktop mediation SDK: test ads that really load, show and close, with fill, latency, show
// failures, capped placements and revenue per format from the settings (docs/desktop-plugins.md).
// Loads and timers run on a thread of its own, whose answers reach the main thread through the
// engine's queue; impression data is raised on that thread, as a device SDK reports it. Every
// call is kept in memory and appended as a JSON line to "mediation.jsonl" in the data folder.
class DesktopMediationSdk final : public Ads::IMediationSdk {
 public:
  static constexpr const char* kName = "DesktopMediation";
  static constexpr const char* kPluginVersion = "1.0.0-desktop";
  static constexpr const char* kFileName = "mediation.jsonl";
  static constexpr const char* kAdNetwork = "desktop_test_network";

  enum class Fullscreen { None, Interstitial, Rewarded };

  static DesktopMediationSdk& Instance();
  // Takes any ad off the screen without answering, stops the thread and forgets every state.
  static void Reset();
  // Waits until every call so far is written and every answer due by now posted.
  static void Flush();
  static void SetOverlay(std::shared_ptr<MediationAdOverlay> overlay);

  std::vector<PluginRecord> Records();

  Fullscreen OnScreen() const;
  bool BannerOnScreen() const;
  // The player's hand on the ad on screen, as the overlay's buttons give it: false when there is
  // nothing to click or close.
  bool ClickFullscreen();
  bool CloseFullscreen();
  bool ClickBanner();

  std::string Name() const override { return kName; }
  std::string PluginVersion() const override { return kPluginVersion; }
  Ads::MediationEvents& Events() override;

  void Init(const std::string& appKey) override;
  void SetUserId(const std::string& userId) override;
  void SetConsent(bool consent) override;
  void SetMetaData(const std::string& key, const std::string& value) override;
  void SetSegment(const Ads::MediationSegment& segment) override;
  void SetClientSideCallbacks(bool enabled) override;
  void ShouldTrackNetworkState(bool track) override;
  void OnApplicationPause(bool paused) override;
  void SetAudienceDataProcessingOptions(const std::vector<std::string>& options) override;

  bool IsInterstitialReady() override;
  bool IsInterstitialPlacementCapped(const std::string& placement) override;
  void LoadInterstitial() override;
  void ShowInterstitial(const std::string& placement) override;

  bool IsRewardedVideoAvailable() override;
  bool IsRewardedVideoPlacementCapped(const std::string& placement) override;
  void ShowRewardedVideo(const std::string& placement) override;

  void LoadBanner(Ads::BannerSize size, Ads::BannerPosition position) override;
  void DisplayBanner() override;
  void HideBanner() override;
  void DestroyBanner() override;

  void AdQualityInitialize(const std::string& appKey) override;
  void AdQualitySetUserConsent(bool consent) override;
  void ValidateIntegration() override;

  struct State;
  DesktopMediationSdk();
  ~DesktopMediationSdk() override;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace Platform
