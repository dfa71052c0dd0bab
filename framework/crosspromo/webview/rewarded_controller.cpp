/*
 * Passes the plug-in's verdict on the reward to the ad, then forgets the closed ad.
 */
#include "framework/crosspromo/webview/rewarded_controller.h"

namespace Velmora::CrossPromo {

void RewardedController::OnAdHidden(const std::string& adId, bool grantReward) {
  const auto ad = LiveAd(adId, "a 'hidden'");
  if (!ad) return;
  ad->HideWithResult(grantReward);
  Forget(adId);
}

}  // namespace Velmora::CrossPromo
