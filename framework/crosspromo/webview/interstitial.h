#pragma once

#include "framework/crosspromo/webview/web_view_ad.h"

namespace Velmora::CrossPromo {

// A promotional full-screen ad. Single use: hiding destroys it.
class Interstitial : public WebViewAd<IAd> {
 public:
  Interstitial(std::string identifier, std::string localHostAssetUrl, std::string localContentAssetUrl,
               DisplayedAdInfo adInfo, std::weak_ptr<CrossPromoHost> service)
      : WebViewAd(AdUnit::Interstitial, std::move(identifier), std::move(localHostAssetUrl),
                  std::move(localContentAssetUrl), std::move(adInfo), std::move(service)) {}

  // A destroyed ad, or a plug-in that cannot be reached, answers ShowFailed on the next frame.
  void Show() override;
  void Hide() override;
  void Destroy() override;
  // The plug-in closed it.
  void OnClosed();
};

}  // namespace Velmora::CrossPromo
