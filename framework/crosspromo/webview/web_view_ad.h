#pragma once

#include <memory>
#include <string>

#include "engine/core/event.h"
#include "framework/crosspromo/ad_unit.h"
#include "framework/crosspromo/displayed_ad_info.h"
#include "framework/crosspromo/i_ad.h"
#include "framework/crosspromo/rewarded.h"

namespace Velmora::CrossPromo {

class CrossPromoHost;

// What the banner, the interstitial and the rewarded ad share: one promoted app shown by the web-view
// plug-in from a downloaded host page and creative, known to the plug-in and to its controller by a
// random identifier. The impression is reported once per object; a destroyed ad refuses Show.
template <typename Interface>
class WebViewAd : public Interface {
 public:
  WebViewAd(AdUnit adUnit, std::string identifier, std::string localHostAssetUrl, std::string localContentAssetUrl,
            DisplayedAdInfo adInfo, std::weak_ptr<CrossPromoHost> service);

  ::Engine::LockedEvent<>& Shown() override { return shown_; }
  ::Engine::LockedEvent<>& Hidden() override { return hidden_; }
  ::Engine::LockedEvent<>& ShowFailed() override { return showFailed_; }
  ::Engine::LockedEvent<>& Clicked() override { return clicked_; }

  // Hands the click to the service's click targets and raises Clicked when they are done.
  void Click() override;
  void Impress() override;

  AdUnit Unit() const { return adUnit_; }
  const std::string& Identifier() const { return identifier_; }
  const std::string& LocalHostAssetUrl() const { return localHostAssetUrl_; }
  const std::string& LocalContentAssetUrl() const { return localContentAssetUrl_; }
  const DisplayedAdInfo& CurrentlyDisplayedAdInfo() const { return currentlyDisplayedAdInfo_; }
  bool IsDestroyed() const { return isDestroyed_; }
  bool ImpressionTracked() const { return impressionTracked_; }
  // {"$asset_path_0$": the creative's path}, as the plug-in fills the host page from it.
  std::string DisplayContent() const;

 protected:
  void MarkDestroyed() { isDestroyed_ = true; }
  // "[CP] Show banner with id ..." with the paths and the display content.
  void LogShow(const char* unitName, const std::string& displayContent) const;
  // A show that cannot happen is answered as the plug-in would answer it: later, never from inside
  // the call.
  void RaiseShowFailedNextFrame();

 private:
  AdUnit adUnit_;
  std::string identifier_;
  std::string localHostAssetUrl_;
  std::string localContentAssetUrl_;
  DisplayedAdInfo currentlyDisplayedAdInfo_;
  std::weak_ptr<CrossPromoHost> service_;
  bool isDestroyed_ = false;
  bool impressionTracked_ = false;
  ::Engine::LockedEvent<> shown_;
  ::Engine::LockedEvent<> hidden_;
  ::Engine::LockedEvent<> showFailed_;
  ::Engine::LockedEvent<> clicked_;
  // Clicks check it: their targets may finish after the ad is gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

extern template class WebViewAd<IAd>;
extern template class WebViewAd<Rewarded>;

// A new random identifier in the 36-character form of lower-case hexadecimal groups 8-4-4-4-12.
std::string NewAdIdentifier();
// Event data as a flag: "true" in any letter case, surrounding spaces allowed.
bool ReadEventFlag(const std::string& data);

}  // namespace Velmora::CrossPromo
