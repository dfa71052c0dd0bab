/*
 * Joins callers to the request in flight and completes them all with one answer, after which the
 * next call starts a new request.
 */
#include "framework/privacy/advertising_identifier_status_provider.h"

#include "framework/core/log/log.h"

namespace Velmora::Privacy {

namespace {
constexpr const char* kUnexpectedAnswer =
    "AdvertisingIdentifierStatusProvider received an advertising identifier status without a request in flight.";
}  // namespace

::Engine::Task<std::shared_ptr<const IAdvertisingIdentifierStatus>>
AdvertisingIdentifierStatusProvider::GetAdvertisingIdentifierStatusAsync() {
  if (isGettingAdvertisingIdentifierStatus_ && taskCompletionSource_) return taskCompletionSource_->GetTask();
  isGettingAdvertisingIdentifierStatus_ = true;
  taskCompletionSource_.emplace();
  // Taken before the request starts, because a subclass may answer inside it, as the Android one
  // does on failure, and that resets the source.
  auto task = taskCompletionSource_->GetTask();
  RequestAdvertisingIdentifierStatus();
  return task;
}

void AdvertisingIdentifierStatusProvider::OnAdvertisingIdentifierStatusReceived(
    std::shared_ptr<const IAdvertisingIdentifierStatus> status) {
  auto waiting = std::move(taskCompletionSource_);
  taskCompletionSource_.reset();
  // Cleared before SetResult, so a waiter that asks again from its continuation gets a new request
  // and not the finished one.
  isGettingAdvertisingIdentifierStatus_ = false;
  if (!waiting) {
    Log::Warning(kUnexpectedAnswer);
    return;
  }
  waiting->SetResult(std::move(status));
}

}  // namespace Velmora::Privacy
