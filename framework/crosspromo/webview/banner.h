#pragma once

#include "framework/crosspromo/webview/web_view_ad.h"

namespace Velmora::CrossPromo {

// A promotional banner. Hiding keeps it usable; destroying unloads it from the plug-in.
class Banner : public WebViewAd<IAd> {
 public:
  Banner(std::string identifier, std::string localHostAssetUrl, std::string localContentAssetUrl, DisplayedAdInfo adInfo,
         std::weak_ptr<CrossPromoHost> service)
      : WebViewAd(AdUnit::Banner, std::move(identifier), std::move(localHostAssetUrl), std::move(localContentAssetUrl),
                  std::move(adInfo), std::move(service)) {}

  // A destroyed banner is a programming error, reported to the caller through the policy.
  void Show() override;
  void Hide() override;
  void Destroy() override;
  // The plug-in put another banner in this one's place.
  void MarkOverridden() { MarkDestroyed(); }
};

}  // namespace Velmora::CrossPromo
