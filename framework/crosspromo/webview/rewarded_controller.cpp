#include "framework/crosspromo/webview/rewarded_controller.h"

#include "framework/core/log/log.h"
#include "framework/crosspromo/webview/android_callback_handler.h"
#include "framework/crosspromo/webview/web_view_contract.h"

namespace Velmora::CrossPromo {

namespace {
constexpr const char* kNoController = "[CP] Rewarded event received, but the controller is not set!";
constexpr const char* kGoneExecuted = "Received an 'executed' event for rewarded which is no longer available.";
constexpr const char* kGoneClicked = "Received a 'clicked' event for rewarded which is no longer available.";
constexpr const char* kGoneHidden = "Received a 'hidden' event for rewarded which is no longer available.";
}  // namespace

RewardedController::~RewardedController() {
  if (controller_ == this) controller_ = nullptr;
}

void RewardedController::Deinitialize() {
  if (controller_ == this) controller_ = nullptr;
}

const std::shared_ptr<AndroidCallbackHandler>& RewardedController::NewListener() {
  listener_ = std::make_shared<AndroidCallbackHandler>(&RewardedController::HandleAdEvent);
  return listener_;
}

void RewardedController::HandleAdEvent(const std::string& adId, const std::string& eventId, const std::string& data) {
  RewardedController* controller = controller_;
  if (controller == nullptr) {
    Log::Error(kNoController);
    return;
  }
  using namespace WebViewContract;
  if (eventId == kClick) {
    controller->OnAdClicked(adId);
  } else if (eventId == kRewardedHidden || eventId == kHidden) {
    controller->OnAdHidden(adId, ReadEventFlag(data));
  } else if (eventId == kShown) {
    controller->OnAdExecuted(adId, ReadEventFlag(data));
  } else {
    Log::Error("[CP] Unrecognized ad event " + eventId + " for rewarded with id " + adId + " and data: " + data);
  }
}

void RewardedController::OnAdExecuted(const std::string& adId, bool success) {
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

void RewardedController::OnAdClicked(const std::string& adId) {
  const auto ad = FindAd(adId);
  if (!ad) {
    Log::Warning(kGoneClicked);
    return;
  }
  ad->Click();
}

void RewardedController::OnAdHidden(const std::string& adId, bool grantReward) {
  const auto ad = FindAd(adId);
  if (!ad) {
    Log::Warning(kGoneHidden);
    return;
  }
  ad->HideWithResult(grantReward);
  Forget(adId);
}

}  // namespace Velmora::CrossPromo
