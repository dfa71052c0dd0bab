#pragma once

#include <optional>
#include <string>

#include "framework/privacy/i_advertising_id_service.h"

namespace Velmora::Privacy {

// Shares one plug-in request among every caller and turns the limit-ad-tracking switch into the
// advertising-identifier consent status. Platform code starts the request (FetchAdvertisingIdInfo)
// and hands the answer back (OnAdvertisingIdInfoReceived), both on the main thread.
class AdvertisingIdService : public CoreService, public IAdvertisingIdService {
 public:
  static constexpr const char* kTimeoutError = "timeout";

  ::Engine::Event<ConsentStatus>& ConsentStatusChanged() override { return consentStatusChanged_; }
  ::Engine::Task<AdvertisingIdInfo> GetAdvertisingIdInfoAsync() override;
  ConsentStatus GetCachedConsentStatus() const override;

  void OnAdvertisingIdInfoReceived(const AdvertisingIdInfo& info);
  bool AwaitingNativeResponse() const { return awaitingNativeResponse_; }
  float RequestTimeoutSeconds() const { return requestTimeoutSeconds_; }

 protected:
  void OnInitialize() override;
  void OnDeinitialize() override;
  virtual void FetchAdvertisingIdInfo() = 0;
  // The name log lines start with.
  std::string TypeName() const;

 private:
  void OnFrameEnded();
  void CompleteWithTimeout();

  ::Engine::Event<ConsentStatus> consentStatusChanged_;
  bool awaitingNativeResponse_ = false;
  std::optional<::Engine::TaskSource<AdvertisingIdInfo>> taskCompletionSource_;
  std::optional<AdvertisingIdInfo> cachedAdvertisingIdInfo_;
  float requestTimeoutSeconds_ = 5.0f;
  float waitedSeconds_ = 0.0f;
  // Native requests still owed an answer, those whose waiters timed out included.
  int unansweredRequests_ = 0;
  ::Engine::Connection frameSubscription_;
};

}  // namespace Velmora::Privacy
