#pragma once

#include <memory>
#include <string>

#include "framework/crosspromo/webview/interstitial.h"
#include "framework/crosspromo/webview/web_view_controller.h"

namespace Velmora::CrossPromo {

class AndroidCallbackHandler;

// The promotional interstitial's unit, and the route of the plug-in's interstitial events.
class InterstitialController : public WebViewController<Interstitial> {
 public:
  using WebViewController::WebViewController;
  ~InterstitialController() override;

  AdUnit SupportedAdUnit() const override { return AdUnit::Interstitial; }
  void Initialize() override { controller_ = this; }
  void Deinitialize() override;

  static void HandleAdEvent(const std::string& adId, const std::string& eventId, const std::string& data);
  static InterstitialController* Current() { return controller_; }
  static const std::shared_ptr<AndroidCallbackHandler>& NewListener();

  void OnAdExecuted(const std::string& adId, bool success);
  void OnAdClicked(const std::string& adId);
  void OnAdHidden(const std::string& adId);

 private:
  static inline InterstitialController* controller_ = nullptr;
  static inline std::shared_ptr<AndroidCallbackHandler> listener_;
};

}  // namespace Velmora::CrossPromo
