/*
 * Answers consent queries from two sources: a storage back end created by type name, and the
 * advertising-identifier service for its own kind. The constructor obtains both and subscribes to
 * the service's changes, which are passed on through ConsentStatusChanged. Either source may be
 * null, and reads then yield Unknown. Await WaitForInitialization before reading, since it fills
 * the cached identifier status and readies the back end.
 */
#include "framework/privacy/consent_status_controller.h"

#include "framework/core/core.h"
#include "framework/core/log/log.h"
#include "framework/core/reflection/type_registry.h"

namespace Velmora::Privacy {

namespace {
constexpr const char* kCreateFailed =
    "{0} could not create instance of '{1}'. Consent statuses won't be saved. Check '{2}'";
}  // namespace

ConsentStatusController::ConsentStatusController(std::string_view consentStatusDataTypeName) {
  consentStatusData_ = TypeRegistry::Global().CreateInstance<IConsentStatusData>(consentStatusDataTypeName);
  // A failed creation is only logged: later reads of stored kinds give Unknown, writes are dropped
  // and saves report false.
  if (!consentStatusData_) {
    Log::ErrorFormat(kCreateFailed, "ConsentStatusController", consentStatusDataTypeName, "ConsentConfigNode");
  }
  advertisingIdService_ = Core::GetService<IAdvertisingIdService>();
  if (advertisingIdService_) {
    advertisingIdSubscription_ = advertisingIdService_->ConsentStatusChanged().Connect(
        ::Engine::Bind(this, &ConsentStatusController::OnAdvertisingIdConsentStatusChanged));
  }
}

void ConsentStatusController::OnAdvertisingIdConsentStatusChanged(ConsentStatus status) {
  ConsentStatusChanged.Raise(ConsentType::AdvertisingIdentifier, status);
}

void ConsentStatusController::Detach() { advertisingIdSubscription_.Disconnect(); }

::Engine::Task<> ConsentStatusController::WaitForInitialization() {
  ::Engine::TaskSource<> done;
  // The closure captures this shared pointer instead of the controller, so the back end stays
  // alive until the wait ends.
  auto data = consentStatusData_;
  auto waitForData = [data, done]() mutable {
    if (!data) {
      done.SetResult();
      return;
    }
    data->WaitForInitialization().Then([done](const ::Engine::Task<>& ready) mutable {
      // Result() rethrows a failed initialisation, and the catch hands it to the returned task,
      // which would otherwise never complete.
      try {
        ready.Result();
        done.SetResult();
      } catch (...) {
        done.SetException(std::current_exception());
      }
    });
  };
  // The continuation ignores the fetch's outcome, so a failed fetch still leads on to the back
  // end.
  if (advertisingIdService_) {
    // Only the fetch matters: it makes the service cache the switch's status.
    advertisingIdService_->GetAdvertisingIdInfoAsync().Then(
        [waitForData](const ::Engine::Task<AdvertisingIdInfo>&) mutable { waitForData(); });
  } else {
    waitForData();
  }
  return done.GetTask();
}

ConsentStatus ConsentStatusController::GetConsentStatus(ConsentType consentType) const {
  if (consentType == ConsentType::AdvertisingIdentifier) {
    return advertisingIdService_ ? advertisingIdService_->GetCachedConsentStatus() : ConsentStatus::Unknown;
  }
  return consentStatusData_ ? consentStatusData_->GetConsentStatus(consentType) : ConsentStatus::Unknown;
}

void ConsentStatusController::SetConsentStatus(ConsentType consentType, ConsentStatus status) {
  // Raises no event; ConsentStatusChanged reports only the identifier service's changes.
  if (consentStatusData_) consentStatusData_->SetConsentStatus(consentType, status);
}

::Engine::Task<bool> ConsentStatusController::SaveConsentStatuses() {
  if (!consentStatusData_) return ::Engine::Task<bool>::FromResult(false);
  return consentStatusData_->SaveConsentStatuses();
}

}  // namespace Velmora::Privacy
