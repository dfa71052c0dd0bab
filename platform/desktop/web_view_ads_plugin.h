#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

// The three web-view ad formats the stand-in draws.
enum class WebViewAdKind { Banner, Interstitial, Rewarded };

// What one shown web-view ad puts on screen: the downloaded creative only. The host page beside it
// is never opened: the stand-in runs no downloaded page or script.
struct WebViewAdView {
  WebViewAdKind kind = WebViewAdKind::Banner;
  std::string adId;
  std::string creativePath;  // a local file
  bool isVideo = false;
};

// Where the ads are drawn. The user-interface side installs one that puts the creative on the
// engine's UI objects with a close button, and reports the player's taps through
// WebViewAdsPlugin::Click and Close. Main thread.
class WebViewAdOverlay {
 public:
  virtual ~WebViewAdOverlay() = default;
  virtual void Open(const WebViewAdView& view) = 0;
  virtual void Close(const std::string& adId) = 0;
};

// The desktop web-view ad plug-in: classes "com.tallwick.crosspromotion.WebViewBanner",
// "...WebViewInterstitial" and "...WebViewRewarded", each with static SetAdEventListener(listener)
// and its show call (ShowBanner, ShowInterstitial, ShowRewarded: ad id, host page, display content
// JSON whose "$asset_path_0$" is the creative's path); the banner also takes HideBanner and
// UnloadBanner. Events reach the listener's OnAdEventReceived(ad id, event, data) from the plug-in's
// own thread, as on a device: "shown" ("true", or "false" when the creative is missing or neither an
// image nor a video), "click", "hidden" (the rewarded's "OnAdHidden" with "true" when the reward was
// earned), a banner's "override" when another took its place and "unloaded".
//
// Without an overlay it is headless: a full-screen ad closes by itself after the setting
// "webViewAds.closeAfterSeconds" (3; "never" or negative: it stays until Close), a rewarded one
// with its reward.
class WebViewAdsPlugin {
 public:
  static constexpr const char* kBannerClass = "com.tallwick.crosspromotion.WebViewBanner";
  static constexpr const char* kInterstitialClass = "com.tallwick.crosspromotion.WebViewInterstitial";
  static constexpr const char* kRewardedClass = "com.tallwick.crosspromotion.WebViewRewarded";
  static constexpr const char* kListenerInterface = "com.tallwick.crosspromotion.WebViewAdEventListener";
  static constexpr const char* kCloseAfterSetting = "webViewAds.closeAfterSeconds";
  static constexpr double kDefaultCloseAfterSeconds = 3.0;

  static void Register();
  static void Reset();
  // Waits until every event due so far has been posted to the main thread.
  static void Flush();

  static void SetOverlay(std::shared_ptr<WebViewAdOverlay> overlay);

  // The player's tap on the open ad of that id; false when no such ad is open.
  static bool Click(const std::string& adId);
  // The close button: a rewarded ad grants its reward when `rewardEarned`.
  static bool Close(const std::string& adId, bool rewardEarned = true);

  // What is on screen now, oldest first, and every ad ever put there.
  static std::vector<WebViewAdView> Open();
  static std::vector<WebViewAdView> Shown();
  // Host pages the show calls named; kept to show that none of them was opened.
  static std::vector<std::string> HostPages();
};

}  // namespace Platform
