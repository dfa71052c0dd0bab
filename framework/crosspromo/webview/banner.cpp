/*
 * Shows, hides and unloads a banner through static calls on the plug-in's banner class. The
 * plug-in's answers come back through the listener that Show registers, and BannerController
 * routes them to the banner by its identifier. The destroyed state decides which calls still reach
 * the plug-in.
 */
#include "framework/crosspromo/webview/banner.h"

#include "framework/core/exceptions/exceptions.h"
#include "framework/core/log/log.h"
#include "framework/crosspromo/cross_promo_errors.h"
#include "framework/crosspromo/webview/android_callback_handler.h"
#include "framework/crosspromo/webview/banner_controller.h"
#include "framework/crosspromo/webview/web_view_contract.h"
#include "platform/native/native_class.h"

namespace Velmora::CrossPromo {

namespace {
constexpr const char* kHideLine = "[CP] Hide banner";

Platform::NativeClass Plugin() { return Platform::NativeClass::Get(WebViewContract::kBannerClass); }
}  // namespace

void Banner::Show() {
  if (IsDestroyed()) {
    Exceptions::Throw(InvalidOperationException(kDisposedAdMessage));
    // Needed when Throw comes back: a destroyed banner must not go on to the plug-in.
    return;
  }
  const std::string content = DisplayContent();
  LogShow("banner", content);
  const auto plugin = Plugin();
  // The listener is registered before the show call, so it is in place for the events of this
  // show.
  plugin.CallStatic(WebViewContract::kSetAdEventListener, {BannerController::NewListener()->Listener()});
  plugin.CallStatic(WebViewContract::kShowBanner, {Identifier(), LocalHostAssetUrl(), content});
}

void Banner::Hide() {
  Log::Info(kHideLine);
  // The plug-in's hide and unload reach whichever banner it shows: one that took this one's place
  // is not this banner's to take down.
  if (!IsDestroyed()) Plugin().CallStatic(WebViewContract::kHideBanner);
  Hidden().Raise();
}

void Banner::Destroy() {
  // Read before MarkDestroyed changes the answer. It makes a second Destroy, or one after an
  // override, skip the unload.
  const bool wasShowable = !IsDestroyed();
  MarkDestroyed();
  if (BannerController* controller = BannerController::Current()) controller->Forget(Identifier());
  if (wasShowable) Plugin().CallStatic(WebViewContract::kUnloadBanner);
}

}  // namespace Velmora::CrossPromo
