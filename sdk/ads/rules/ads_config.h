#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/clock.h"
#include "framework/firebase/remote_config_table.h"
#include "game/foundation/analytics/video_ad_enum.h"

// The game's advertisement rules between its screens and the SDK facade: when an interstitial may
// be asked for (pacing timer, first-session rule, a one-shot skip), whether the banner may be shown,
// and how a rewarded video of a given purpose is asked for, with its placement, a guard against
// double requests, muted sound while it plays, the rewarded flow's analytics, the message when it
// fails and the caller's three callbacks. The asset is "Configs/AdsConfig"; remote values override
// most of it once remote configuration is ready. Main thread.
class AdsConfig {
 public:
  using Callback = std::function<void()>;
  using WallTime = ::Engine::Clock::WallTime;

  static constexpr const char* kResource = "Configs/AdsConfig";
  static constexpr std::string_view kShowInterstitialLog = "##### QKSDK.ShowInterstitial()";
  static constexpr std::string_view kInterstitialShownLog = "##### ShowInterstitial SHOWN";
  static constexpr std::string_view kSkippingBannerLog = "Skipping banner because this is first session.";
  static constexpr std::string_view kVideoVariantPrefix = "VIDEO_VARIANT_";
  static constexpr auto kRewardedGuard = std::chrono::seconds(2);
  static constexpr auto kInterstitialMoment = std::chrono::seconds(3);

  // One rewarded-video purpose.
  class VideoAdConfig {
   public:
    std::string placement;
    VideoAdEnum type = VideoAdEnum::TryCar;
    std::string variant;

    VideoAdEnum Type() const { return type; }
    bool IsAvailable() const;
    // The placement from the remote value "VIDEO_VARIANT_" + variant.
    void Cache();
    void Show(Callback displayed, Callback success, Callback failed);

    void VideoDisplayed();
    void VideoWatchingSuccess();
    void VideoWatchingFailed();
    void AddListeners();
    void RemoveListeners();

    bool IsPending() const { return listening_; }

   private:
    Callback onDisplayed_, onSuccess_, onFailed_;
    bool listening_ = false;
  };

  std::string interstitialPlacement;
  bool showBanner = false;
  bool showInterstitial = false;
  float timeBetweenInterstitial = 400.0f;
  bool showInterstitialsOnFirstSession = false;
  bool showBannerOnFirstSession = false;
  bool rewardedVideoResetsInterstitialDelay = false;
  std::string VideoNotAvailableMessage;
  float VideoNotAvailableMessageDuration = 2.0f;
  bool _ommitNextInterstitial = false;
  std::vector<VideoAdConfig> videoAdsConfigs;

  // Loaded on first use, then initialised.
  static AdsConfig& Instance();

  void Init();
  void GetRemoteParameters(const ::Velmora::Firebase::RemoteConfigTable& values);
  void ShowInterstitial();
  void OmmitNextInterstitial() { _ommitNextInterstitial = true; }
  void ResetInterstitialCounter();
  void ShowBanner();
  void HideBanner();
  void OnNewMatchStarted() {}
  bool IsAvailable(VideoAdEnum kind);
  void ShowVideoAd(VideoAdEnum kind, Callback displayed, Callback success, Callback failed);
  void CacheAllAds();

  static bool WillInterstitialShowInMomentnt();
  static bool IsInterstitialJustShown();
  static bool IsFirstSession();

  // Process-wide state, empty at every run.
  static WallTime NextInterstitialDateTime();
  static WallTime LastInterstitialShowTime();
  static bool IsInterstitialShowedNow();
  static bool WasFirstLunch();
  static void SetWasFirstLunch(bool value);
  // When the last accepted rewarded request came, shared by every purpose; the game's start at first.
  static WallTime LastTimeShown();

  // The game has started: the rewarded guard counts from now.
  static void GameStarted();
  // Every saved value was wiped: the interstitial pacing and the first-session flag start over as at
  // a first launch; the asset and the pending videos stay.
  static void ForgetPacing();
  // Forgets the asset and the process-wide state, as a new process begins.
  static void ResetForNewProcess();

 private:
  static void OnInterstitialDisplayed();
  static void OnInterstitialClosed();
  void ShowOrHideBanner(bool show);
  VideoAdConfig* Find(VideoAdEnum kind);
  bool subscribed_ = false;
};

void from_json(const nlohmann::json& json, AdsConfig& config);
void from_json(const nlohmann::json& json, AdsConfig::VideoAdConfig& config);
