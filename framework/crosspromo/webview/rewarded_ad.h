#pragma once

#include "framework/crosspromo/rewarded.h"
#include "framework/crosspromo/webview/web_view_ad.h"

namespace Velmora::CrossPromo {

// A promotional rewarded ad: closed with or without its reward. Single use: hiding destroys it.
class RewardedAd : public WebViewAd<Rewarded> {
 public:
  RewardedAd(std::string identifier, std::string localHostAssetUrl, std::string localContentAssetUrl,
             DisplayedAdInfo adInfo, std::weak_ptr<CrossPromoHost> service)
      : WebViewAd(AdUnit::Rewarded, std::move(identifier), std::move(localHostAssetUrl), std::move(localContentAssetUrl),
                  std::move(adInfo), std::move(service)) {}

  // A destroyed ad, or a plug-in that cannot be reached, answers ShowFailed on the next frame.
  void Show() override;
  // Closes without the reward.
  void Hide() override { HideWithResult(false); }
  void Destroy() override;

  bool GrantReward() const override { return grantReward_; }
  ::Engine::LockedEvent<bool>& HiddenWithResult() override { return hiddenWithResult_; }
  void HideWithResult(bool grantReward) override;

 private:
  bool grantReward_ = false;
  ::Engine::LockedEvent<bool> hiddenWithResult_;
};

}  // namespace Velmora::CrossPromo
