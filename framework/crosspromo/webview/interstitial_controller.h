/*
 * Supplies the interstitial's half of the shared full-screen event routing. The base template's
 * HandleAdEvent calls these members through its Self parameter, without virtual dispatch, so their
 * names and signatures must match what it expects.
 */
#pragma once

#include <string>

#include "framework/crosspromo/webview/fullscreen_web_view_controller.h"
#include "framework/crosspromo/webview/interstitial.h"

namespace Velmora::CrossPromo {

// The promotional interstitial's unit, and the route of the plug-in's interstitial events.
class InterstitialController : public FullscreenWebViewController<Interstitial, InterstitialController> {
 public:
  static constexpr const char* kUnitName = "interstitial";
  static constexpr const char* kUnitTitle = "Interstitial";

  using FullscreenWebViewController::FullscreenWebViewController;

  AdUnit SupportedAdUnit() const override { return AdUnit::Interstitial; }

  static bool IsHiddenEvent(const std::string& eventId) { return eventId == WebViewContract::kHidden; }
  // The event's data is dropped: an interstitial has no result to report.
  void OnHiddenEvent(const std::string& adId, const std::string&) { OnAdHidden(adId); }
  void OnAdHidden(const std::string& adId);
};

}  // namespace Velmora::CrossPromo
