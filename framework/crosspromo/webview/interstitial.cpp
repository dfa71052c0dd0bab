/*
 * Shows a full-screen ad through the plug-in and ends its life once it is closed. A close can
 * start in two places: Hide is the game's own, while OnClosed answers the plug-in's event by way
 * of InterstitialController. Both raise Hidden and mark the ad destroyed, after which Show answers
 * with a failure.
 */
#include "framework/crosspromo/webview/interstitial.h"

#include <exception>

#include "framework/core/exceptions/exceptions.h"
#include "framework/core/log/log.h"
#include "framework/crosspromo/cross_promo_errors.h"
#include "framework/crosspromo/error_text.h"
#include "framework/crosspromo/webview/android_callback_handler.h"
#include "framework/crosspromo/webview/interstitial_controller.h"
#include "framework/crosspromo/webview/web_view_contract.h"
#include "platform/native/native_class.h"

namespace Velmora::CrossPromo {

namespace {
constexpr const char* kShowError = "[CP] Could not show interstitial with id ";
}  // namespace

void Interstitial::Show() {
  // The show runs on its own: a misuse or a failing plug-in is logged here and answered with
  // ShowFailed, never thrown at the caller.
  if (IsDestroyed()) {
    // Queued before Throw, so ShowFailed is on its way whether or not the error policy throws.
    RaiseShowFailedNextFrame();
    try {
      Exceptions::Throw(InvalidOperationException(kDisposedAdMessage));
    } catch (const std::exception& error) {
      Log::Error(ErrorText(error));
    }
    return;
  }
  const std::string content = DisplayContent();
  LogShow("interstitial", content);
  try {
    const auto plugin = Platform::NativeClass::Get(WebViewContract::kInterstitialClass);
    plugin.CallStatic(WebViewContract::kShowInterstitial, {Identifier(), LocalHostAssetUrl(), content});
    plugin.CallStatic(WebViewContract::kSetAdEventListener, {InterstitialController::NewListener()->Listener()});
  } catch (const std::exception& error) {
    Log::Error(kShowError + Identifier() + ".\n" + ErrorText(error));
    RaiseShowFailedNextFrame();
  }
}

void Interstitial::Hide() {
  // Raised before Destroy, so the handlers run while the ad is not yet marked destroyed by this
  // call.
  Hidden().Raise();
  Destroy();
}

void Interstitial::Destroy() {
  MarkDestroyed();
  // There is no current controller before Initialize or after Deinitialize, and then there is
  // nothing to remove the ad from.
  if (InterstitialController* controller = InterstitialController::Current()) controller->Forget(Identifier());
}

// Leaves the Forget call to the controller's OnAdHidden, which makes it right after this returns.
void Interstitial::OnClosed() {
  Hidden().Raise();
  MarkDestroyed();
}

}  // namespace Velmora::CrossPromo
