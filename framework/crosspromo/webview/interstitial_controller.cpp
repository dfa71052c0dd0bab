/*
 * Ends an interstitial that the plug-in reports hidden: the ad raises its event first, then the
 * controller forgets it.
 */
#include "framework/crosspromo/webview/interstitial_controller.h"

namespace Velmora::CrossPromo {

void InterstitialController::OnAdHidden(const std::string& adId) {
  const auto ad = LiveAd(adId, "a 'hidden'");
  if (!ad) return;
  ad->OnClosed();
  Forget(adId);
}

}  // namespace Velmora::CrossPromo
