#pragma once

#include <memory>
#include <string>

#include "framework/core/log/log.h"
#include "framework/crosspromo/webview/android_callback_handler.h"
#include "framework/crosspromo/webview/web_view_contract.h"
#include "framework/crosspromo/webview/web_view_controller.h"

namespace Velmora::CrossPromo {

// The route of the plug-in's events for a full-screen web-view unit (the interstitial and the
// rewarded ad): one controller of the kind receives them, and an event for an ad that is gone is
// only a warning. `Self` names its unit for the log lines (kUnitName, kUnitTitle), says which
// events close an ad (IsHiddenEvent) and closes it (OnHiddenEvent).
template <typename Ad, typename Self>
class FullscreenWebViewController : public WebViewController<Ad> {
 public:
  using WebViewController<Ad>::WebViewController;
  ~FullscreenWebViewController() override { Deinitialize(); }

  void Initialize() override { controller_ = this; }
  // Compared as the base: the destructor runs it when the derived part is gone already.
  void Deinitialize() override {
    if (controller_ == this) controller_ = nullptr;
  }

  static Self* Current() { return static_cast<Self*>(controller_); }
  static const std::shared_ptr<AndroidCallbackHandler>& NewListener() {
    listener_ = std::make_shared<AndroidCallbackHandler>(&FullscreenWebViewController::HandleAdEvent);
    return listener_;
  }

  static void HandleAdEvent(const std::string& adId, const std::string& eventId, const std::string& data) {
    Self* controller = Current();
    if (controller == nullptr) {
      Log::Error(std::string("[CP] ") + Self::kUnitTitle + " event received, but the controller is not set!");
      return;
    }
    using namespace WebViewContract;
    if (eventId == kClick) {
      controller->OnAdClicked(adId);
    } else if (Self::IsHiddenEvent(eventId)) {
      controller->OnHiddenEvent(adId, data);
    } else if (eventId == kShown) {
      controller->OnAdExecuted(adId, ReadEventFlag(data));
    } else {
      Log::Error("[CP] Unrecognized ad event " + eventId + " for " + Self::kUnitName + " with id " + adId +
                 " and data: " + data);
    }
  }

  void OnAdExecuted(const std::string& adId, bool success) {
    const auto ad = LiveAd(adId, "an 'executed'");
    if (!ad) return;
    if (success) {
      ad->Impress();
      ad->Shown().Raise();
    } else {
      ad->ShowFailed().Raise();
    }
  }

  void OnAdClicked(const std::string& adId) {
    if (const auto ad = LiveAd(adId, "a 'clicked'")) ad->Click();
  }

 protected:
  // The live ad, or null after a warning that names the event.
  std::shared_ptr<Ad> LiveAd(const std::string& adId, const char* event) const {
    auto ad = this->FindAd(adId);
    if (!ad) {
      Log::Warning(std::string("Received ") + event + " event for " + Self::kUnitName + " which is no longer available.");
    }
    return ad;
  }

 private:
  static inline FullscreenWebViewController* controller_ = nullptr;
  static inline std::shared_ptr<AndroidCallbackHandler> listener_;
};

}  // namespace Velmora::CrossPromo
