#pragma once

#include <memory>
#include <string>

#include "framework/crosspromo/webview/rewarded_ad.h"
#include "framework/crosspromo/webview/web_view_controller.h"

namespace Velmora::CrossPromo {

class AndroidCallbackHandler;

// The promotional rewarded ad's unit, and the route of the plug-in's rewarded events.
class RewardedController : public WebViewController<RewardedAd> {
 public:
  using WebViewController::WebViewController;
  ~RewardedController() override;

  AdUnit SupportedAdUnit() const override { return AdUnit::Rewarded; }
  void Initialize() override { controller_ = this; }
  void Deinitialize() override;

  static void HandleAdEvent(const std::string& adId, const std::string& eventId, const std::string& data);
  static RewardedController* Current() { return controller_; }
  static const std::shared_ptr<AndroidCallbackHandler>& NewListener();

  void OnAdExecuted(const std::string& adId, bool success);
  void OnAdClicked(const std::string& adId);
  void OnAdHidden(const std::string& adId, bool grantReward);

 private:
  static inline RewardedController* controller_ = nullptr;
  static inline std::shared_ptr<AndroidCallbackHandler> listener_;
};

}  // namespace Velmora::CrossPromo
