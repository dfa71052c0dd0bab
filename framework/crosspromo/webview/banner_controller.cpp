/*
 * Receives the plug-in's banner events and applies them to the banner with the given id. The
 * listener calls a static handler, which looks up the initialised controller at the moment of the
 * event, so a listener that outlives its controller reaches null and not a dead object. Events for
 * ids that are no longer known are dropped.
 */
#include "framework/crosspromo/webview/banner_controller.h"

#include "framework/core/log/log.h"
#include "framework/crosspromo/webview/android_callback_handler.h"
#include "framework/crosspromo/webview/web_view_contract.h"

namespace Velmora::CrossPromo {

namespace {
constexpr const char* kNoController = "[CP] Banner event received, but the controller is not set!";
constexpr const char* kHiddenLine = "[CP] Banner hidden.";
constexpr const char* kOverridden = "[CP] You've shown another banner w/o properly destroying previous banner.";
// Compared with a squared length, so it stands for a length of 0.00001.
constexpr float kEmptySizeSquared = 0.0000000001f;
constexpr glm::vec2 kBannerSize{320.0f, 50.0f};
}  // namespace

BannerController::~BannerController() {
  // Another controller may have been initialised since; its registration must survive this one's
  // end.
  if (controller_ == this) controller_ = nullptr;
}

void BannerController::Initialize() {
  controller_ = this;
  GetSupportedBannerSize();
}

void BannerController::Deinitialize() {
  if (controller_ == this) controller_ = nullptr;
}

glm::vec2 BannerController::GetSupportedBannerSize() {
  // The initial (0, 0) gives 0 and is replaced by 320 by 50; after that the sum is 104900 and the
  // stored size is kept.
  if (supportedBannerSize_.x * supportedBannerSize_.x + supportedBannerSize_.y * supportedBannerSize_.y < kEmptySizeSquared) {
    supportedBannerSize_ = kBannerSize;
  }
  return supportedBannerSize_;
}

const std::shared_ptr<AndroidCallbackHandler>& BannerController::NewListener() {
  listener_ = std::make_shared<AndroidCallbackHandler>(&BannerController::HandleAdEvent);
  return listener_;
}

void BannerController::HandleAdEvent(const std::string& adId, const std::string& eventId, const std::string& data) {
  BannerController* controller = controller_;
  if (controller == nullptr) {
    Log::Error(kNoController);
    return;
  }
  using namespace WebViewContract;
  if (eventId == kClick) {
    controller->OnAdClicked(adId);
  } else if (eventId == kHidden) {
    controller->OnAdHidden(adId);
  } else if (eventId == kOverride) {
    controller->OnAdOverriden(adId);
  } else if (eventId == kUnloaded) {
    controller->OnBannerUnloaded(adId);
  } else if (eventId == kShown) {
    controller->OnAdExecuted(adId, ReadEventFlag(data));
  } else {
    Log::Error("[CP] Unrecognized ad event " + eventId + " for banner with id " + adId + " and data: " + data);
  }
}

void BannerController::OnAdExecuted(const std::string& adId, bool success) {
  const auto banner = FindAd(adId);
  if (!banner) return;
  if (success) {
    // The impression goes out before the Shown handlers run, so it does not depend on what they do
    // with the banner.
    banner->Impress();
    banner->Shown().Raise();
  } else {
    banner->ShowFailed().Raise();
  }
}

void BannerController::OnAdClicked(const std::string& adId) {
  if (const auto banner = FindAd(adId)) banner->Click();
}

// Raises nothing, because Banner::Hide raises Hidden itself; raising it here too would announce
// one hide twice.
void BannerController::OnAdHidden(const std::string&) { Log::Info(kHiddenLine); }

void BannerController::OnAdOverriden(const std::string& adId) {
  Log::Warning(kOverridden);
  if (const auto banner = FindAd(adId)) {
    // Once marked, the old banner's Hide and Destroy no longer call the plug-in, where they would
    // take down the banner that replaced it.
    banner->MarkOverridden();
    Forget(adId);
  }
}

// After Banner::Destroy the id has been forgotten already, before the unload call; this covers
// unloads that did not start there.
void BannerController::OnBannerUnloaded(const std::string& adId) { Forget(adId); }

}  // namespace Velmora::CrossPromo
