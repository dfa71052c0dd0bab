#include "framework/crosspromo/webview/interstitial_controller.h"

#include "framework/core/log/log.h"
#include "framework/crosspromo/webview/android_callback_handler.h"
#include "framework/crosspromo/webview/web_view_contract.h"

namespace Velmora::CrossPromo {

namespace {
constexpr const char* kNoController = "[CP] Interstitial event received, but the controller is not set!";
constexpr const char* kGoneExecuted = "Received an 'executed' event for interstitial which is no longer available.";
constexpr const char* kGoneClicked = "Received a 'clicked' event for interstitial which is no longer available.";
constexpr const char* kGoneHidden = "Received a 'hidden' event for interstitial which is no longer available.";
}  // namespace

InterstitialController::~InterstitialController() {
  if (controller_ == this) controller_ = nullptr;
}

void InterstitialController::Deinitialize() {
  if (controller_ == this) controller_ = nullptr;
}

const std::shared_ptr<AndroidCallbackHandler>& InterstitialController::NewListener() {
  listener_ = std::make_shared<AndroidCallbackHandler>(&InterstitialController::HandleAdEvent);
  return listener_;
}

void InterstitialController::HandleAdEvent(const std::string& adId, const std::string& eventId,
                                           const std::string& data) {
  InterstitialController* controller = controller_;
  if (controller == nullptr) {
    Log::Error(kNoController);
    return;
  }
  using namespace WebViewContract;
  if (eventId == kClick) {
    controller->OnAdClicked(adId);
  } else if (eventId == kHidden) {
    controller->OnAdHidden(adId);
  } else if (eventId == kShown) {
    controller->OnAdExecuted(adId, ReadEventFlag(data));
  } else {
    Log::Error("[CP] Unrecognized ad event " + eventId + " for interstitial with id " + adId + " and data: " + data);
  }
}

void InterstitialController::OnAdExecuted(const std::string& adId, bool success) {
  const auto ad = FindAd(adId);
  if (!ad) {
    Log::Warning(kGoneExecuted);
    return;
  }
  if (success) {
    ad->Impress();
    ad->Shown().Raise();
  } else {
    ad->ShowFailed().Raise();
  }
}

void InterstitialController::OnAdClicked(const std::string& adId) {
  const auto ad = FindAd(adId);
  if (!ad) {
    Log::Warning(kGoneClicked);
    return;
  }
  ad->Click();
}

void InterstitialController::OnAdHidden(const std::string& adId) {
  const auto ad = FindAd(adId);
  if (!ad) {
    Log::Warning(kGoneHidden);
    return;
  }
  ad->OnClosed();
  Forget(adId);
}

}  // namespace Velmora::CrossPromo
