/*
 * Supplies the rewarded ad's half of the shared full-screen event routing, which the base template
 * calls through its Self parameter. It differs from the interstitial in that closing carries a
 * result.
 */
#pragma once

#include <string>

#include "framework/crosspromo/webview/fullscreen_web_view_controller.h"
#include "framework/crosspromo/webview/rewarded_ad.h"

namespace Velmora::CrossPromo {

// The promotional rewarded ad's unit, and the route of the plug-in's rewarded events.
class RewardedController : public FullscreenWebViewController<RewardedAd, RewardedController> {
 public:
  static constexpr const char* kUnitName = "rewarded";
  static constexpr const char* kUnitTitle = "Rewarded";

  using FullscreenWebViewController::FullscreenWebViewController;

  AdUnit SupportedAdUnit() const override { return AdUnit::Rewarded; }

  // Both the rewarded and the plain hidden event close the ad, and both have their data read as
  // the reward flag.
  static bool IsHiddenEvent(const std::string& eventId) {
    return eventId == WebViewContract::kRewardedHidden || eventId == WebViewContract::kHidden;
  }
  // Data that does not read as "true", empty data included, closes the ad without the reward.
  void OnHiddenEvent(const std::string& adId, const std::string& data) { OnAdHidden(adId, ReadEventFlag(data)); }
  void OnAdHidden(const std::string& adId, bool grantReward);
};

}  // namespace Velmora::CrossPromo
