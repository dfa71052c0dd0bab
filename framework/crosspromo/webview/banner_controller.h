#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "framework/crosspromo/webview/banner.h"
#include "framework/crosspromo/webview/web_view_controller.h"

namespace Velmora::CrossPromo {

class AndroidCallbackHandler;

// The promotional banner's unit, and the route of the plug-in's banner events to the live banners.
class BannerController : public WebViewController<Banner> {
 public:
  using WebViewController::WebViewController;
  ~BannerController() override;

  AdUnit SupportedAdUnit() const override { return AdUnit::Banner; }
  void Initialize() override;
  void Deinitialize() override;

  // The plug-in's answers for banners; they go to the initialised controller.
  static void HandleAdEvent(const std::string& adId, const std::string& eventId, const std::string& data);
  // The initialised controller, or null.
  static BannerController* Current() { return controller_; }
  // 320 by 50, fixed on first use; it only picks the banner image.
  static glm::vec2 GetSupportedBannerSize();
  // A new listener for the plug-in, kept until the next show.
  static const std::shared_ptr<AndroidCallbackHandler>& NewListener();

  void OnAdExecuted(const std::string& adId, bool success);
  void OnAdClicked(const std::string& adId);
  void OnAdHidden(const std::string& adId);
  void OnAdOverriden(const std::string& adId);
  void OnBannerUnloaded(const std::string& adId);

 private:
  static inline BannerController* controller_ = nullptr;
  static inline glm::vec2 supportedBannerSize_{0.0f, 0.0f};
  static inline std::shared_ptr<AndroidCallbackHandler> listener_;
};

}  // namespace Velmora::CrossPromo
