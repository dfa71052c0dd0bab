/*
 * Shows a rewarded ad through the plug-in and reports how it was closed. Hide, the plug-in's
 * hidden event and a direct call all end in HideWithResult, so the reward is settled in one place.
 */
#include "framework/crosspromo/webview/rewarded_ad.h"

#include <exception>

#include "framework/core/exceptions/exceptions.h"
#include "framework/core/log/log.h"
#include "framework/crosspromo/cross_promo_errors.h"
#include "framework/crosspromo/error_text.h"
#include "framework/crosspromo/webview/android_callback_handler.h"
#include "framework/crosspromo/webview/rewarded_controller.h"
#include "framework/crosspromo/webview/web_view_contract.h"
#include "platform/native/native_class.h"

namespace Velmora::CrossPromo {

namespace {
constexpr const char* kShowError = "[CP] Could not show rewarded with id ";
}  // namespace

void RewardedAd::Show() {
  // As the interstitial's: misuse and plug-in failures end in ShowFailed, not in the caller.
  if (IsDestroyed()) {
    // Posted ahead of Throw, which may leave this block by exception.
    RaiseShowFailedNextFrame();
    try {
      Exceptions::Throw(InvalidOperationException(kDisposedAdMessage));
    } catch (const std::exception& error) {
      Log::Error(ErrorText(error));
    }
    return;
  }
  const std::string content = DisplayContent();
  LogShow("rewarded", content);
  try {
    const auto plugin = Platform::NativeClass::Get(WebViewContract::kRewardedClass);
    plugin.CallStatic(WebViewContract::kShowRewarded, {Identifier(), LocalHostAssetUrl(), content});
    plugin.CallStatic(WebViewContract::kSetAdEventListener, {RewardedController::NewListener()->Listener()});
  } catch (const std::exception& error) {
    Log::Error(kShowError + Identifier() + ".\n" + ErrorText(error));
    RaiseShowFailedNextFrame();
  }
}

void RewardedAd::Destroy() {
  MarkDestroyed();
  if (RewardedController* controller = RewardedController::Current()) controller->Forget(Identifier());
}

void RewardedAd::HideWithResult(bool grantReward) {
  // Destroyed before the events are raised, so the handlers already see a used-up ad and can move
  // on to another one.
  Destroy();
  // Stored before raising, so a handler that asks GrantReward gets this close's answer.
  grantReward_ = grantReward;
  hiddenWithResult_.Raise(grantReward);
  // Comes after the result event, so listeners of plain Hidden run when the reward has already
  // been announced.
  Hidden().Raise();
}

}  // namespace Velmora::CrossPromo
