/*
 * Follows one identifier request from start to end: the first caller starts it, callers that come
 * while it is open get the same task, and either the platform's answer or the frame-driven
 * time-out completes it. Both endings clear the in-flight state before they hand out a result, so
 * a waiter that asks again starts a new request. Only a real answer touches the cache and the
 * status event.
 */
#include "framework/privacy/advertising_id_service.h"

#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "framework/core/core.h"
#include "framework/core/log/log.h"
#include "platform/desktop/identifier_file.h"
#include "framework/privacy/advertising_id_config_node.h"

namespace Velmora::Privacy {

namespace {
constexpr const char* kGetInfo = "{0}::GetAdvertisingIdInfo";
constexpr const char* kReceived = "{0}::OnAdvertisingIdInfoReceived AdvertisingIdInfo.ConsentStatus: {1} AdvertisingIdInfo.Id: {2}";
constexpr const char* kTimedOut = "{0}::GetAdvertisingIdInfo no answer after {1} seconds. Completing without an identifier.";
constexpr const char* kUnexpectedAnswer = "{0}::OnAdvertisingIdInfoReceived answer without a request in flight.";
constexpr const char* kBadTimeout = "{0} request time-out {1} is not a positive number of seconds. Using {2}.";
}  // namespace

std::string AdvertisingIdService::TypeName() const {
  const std::string full = ServiceTypeName(*this);
  const auto dot = full.rfind('.');
  // Keeps what follows the last dot, so Velmora.Gaid.AndroidAdvertisingIdService becomes
  // AndroidAdvertisingIdService.
  return dot == std::string::npos ? full : full.substr(dot + 1);
}

void AdvertisingIdService::OnInitialize() {
  std::shared_ptr<Config> config = Core::Config();
  auto node = config ? config->GetDeserializedPropertyTree<AdvertisingIdConfigNode>(AdvertisingIdConfigNode::kKey) : nullptr;
  requestTimeoutSeconds_ = node ? node->requestTimeoutSeconds : AdvertisingIdConfigNode::kDefaultRequestTimeoutSeconds;
  // Written as a negation so that NaN is caught too, along with zero and negative values.
  if (!(requestTimeoutSeconds_ > 0.0f)) {
    Log::WarningFormat(kBadTimeout, TypeName(), requestTimeoutSeconds_, AdvertisingIdConfigNode::kDefaultRequestTimeoutSeconds);
    requestTimeoutSeconds_ = AdvertisingIdConfigNode::kDefaultRequestTimeoutSeconds;
  }
  SetInitialized(true);
}

void AdvertisingIdService::OnDeinitialize() {
  frameSubscription_.Disconnect();
  SetInitialized(false);
}

::Engine::Task<AdvertisingIdInfo> AdvertisingIdService::GetAdvertisingIdInfoAsync() {
  Log::InfoFormat(kGetInfo, TypeName());
  if (awaitingNativeResponse_ && taskCompletionSource_) return taskCompletionSource_->GetTask();
  awaitingNativeResponse_ = true;
  taskCompletionSource_.emplace();
  // Taken before the fetch, because an answer that arrives inside FetchAdvertisingIdInfo has
  // already reset the source when that call returns.
  auto task = taskCompletionSource_->GetTask();
  waitedSeconds_ = 0.0f;
  if (::Engine::World* world = ::Engine::World::TryCurrent()) {
    frameSubscription_ = world->Loop().FrameEnded.Connect(::Engine::Bind(this, &AdvertisingIdService::OnFrameEnded));
  }
  // Counted before the fetch, so an answer given inside the call finds its request.
  ++unansweredRequests_;
  FetchAdvertisingIdInfo();
  return task;
}

ConsentStatus AdvertisingIdService::GetCachedConsentStatus() const {
  return cachedAdvertisingIdInfo_ ? cachedAdvertisingIdInfo_->ConsentStatus : ConsentStatus::Unknown;
}

void AdvertisingIdService::OnFrameEnded() {
  if (!awaitingNativeResponse_) return;
  // With the default of 5 seconds and frames of 0.02 seconds, the waiters are released after about
  // 250 frames.
  waitedSeconds_ += ::Engine::Time::UnscaledDeltaTime();
  if (waitedSeconds_ >= requestTimeoutSeconds_) CompleteWithTimeout();
}

void AdvertisingIdService::CompleteWithTimeout() {
  frameSubscription_.Disconnect();
  Log::WarningFormat(kTimedOut, TypeName(), requestTimeoutSeconds_);
  // The request stays open for the plug-in's late answer, which still updates the cache; only the
  // waiters are released, and a new call starts a fresh request.
  auto waiting = std::move(taskCompletionSource_);
  // A moved-from optional still holds a value, so without the reset the old source would look like
  // a live one.
  taskCompletionSource_.reset();
  awaitingNativeResponse_ = false;
  if (waiting) {
    waiting->SetResult(AdvertisingIdInfo{true, std::string(), GetCachedConsentStatus(), kTimeoutError});
  }
}

void AdvertisingIdService::OnAdvertisingIdInfoReceived(const AdvertisingIdInfo& info) {
  Log::InfoFormat(kReceived, TypeName(), info.ConsentStatus, Platform::MaskIdentifier(info.Id));
  // Say one request times out and a second starts, so the count is 2. The first answer releases
  // the second request's waiters and leaves 1, the next finds no waiters and leaves 0, and only a
  // further one logs the warning.
  if (unansweredRequests_ == 0) Log::WarningFormat(kUnexpectedAnswer, TypeName());
  else --unansweredRequests_;
  auto waiting = std::move(taskCompletionSource_);
  taskCompletionSource_.reset();
  awaitingNativeResponse_ = false;
  frameSubscription_.Disconnect();
  // Cache first, so a waiter that reads the cached status sees this answer's.
  if (!cachedAdvertisingIdInfo_ || cachedAdvertisingIdInfo_->ConsentStatus != info.ConsentStatus) {
    cachedAdvertisingIdInfo_ = info;
    consentStatusChanged_.Raise(info.ConsentStatus);
  }
  if (waiting) waiting->SetResult(info);
}

}  // namespace Velmora::Privacy
