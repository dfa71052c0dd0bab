#pragma once

#include <memory>
#include <optional>

#include "engine/routine/task.h"
#include "framework/privacy/advertising_identifier_status.h"

namespace Velmora::Privacy {

// Reads the advertising identifier for the advertisements module. Concurrent callers share the
// request in flight; the answer completes it and is not kept.
class AdvertisingIdentifierStatusProvider {
 public:
  static constexpr const char* kTypeName = "Velmora.Advertisements.AdvertisingIdentifierStatusProvider";

  virtual ~AdvertisingIdentifierStatusProvider() = default;

  ::Engine::Task<std::shared_ptr<const IAdvertisingIdentifierStatus>> GetAdvertisingIdentifierStatusAsync();
  bool IsGettingAdvertisingIdentifierStatus() const { return isGettingAdvertisingIdentifierStatus_; }

 protected:
  // Starts the native request; its answer comes back through OnAdvertisingIdentifierStatusReceived.
  virtual void RequestAdvertisingIdentifierStatus() = 0;
  void OnAdvertisingIdentifierStatusReceived(std::shared_ptr<const IAdvertisingIdentifierStatus> status);

 private:
  bool isGettingAdvertisingIdentifierStatus_ = false;
  std::optional<::Engine::TaskSource<std::shared_ptr<const IAdvertisingIdentifierStatus>>> taskCompletionSource_;
};

}  // namespace Velmora::Privacy
