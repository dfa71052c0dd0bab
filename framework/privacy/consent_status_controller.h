#pragma once

#include <memory>
#include <string_view>

#include "engine/core/event.h"
#include "framework/privacy/i_advertising_id_service.h"
#include "framework/privacy/i_consent_status_data.h"

namespace Velmora::Privacy {

// The consent service's statuses: a storage back end chosen by type name, except for the
// advertising-identifier kind, which is the identifier service's limit-ad-tracking switch.
class ConsentStatusController {
 public:
  explicit ConsentStatusController(std::string_view consentStatusDataTypeName);
  ConsentStatusController(const ConsentStatusController&) = delete;
  ConsentStatusController& operator=(const ConsentStatusController&) = delete;

  // One identifier fetch, then the back end's readiness.
  ::Engine::Task<> WaitForInitialization();
  ConsentStatus GetConsentStatus(ConsentType consentType) const;
  void SetConsentStatus(ConsentType consentType, ConsentStatus status);
  ::Engine::Task<bool> SaveConsentStatuses();

  // Whether the advertising-identifier kind is the identifier service's to decide.
  bool HasAdvertisingIdService() const { return advertisingIdService_ != nullptr; }
  // Ends the identifier subscription; the owner calls it when it is deinitialised.
  void Detach();

  // Raised with AdvertisingIdentifier when the identifier service's status changes.
  ::Engine::Event<ConsentType, ConsentStatus> ConsentStatusChanged;

 private:
  void OnAdvertisingIdConsentStatusChanged(ConsentStatus status);

  std::shared_ptr<IConsentStatusData> consentStatusData_;
  std::shared_ptr<IAdvertisingIdService> advertisingIdService_;
  ::Engine::Connection advertisingIdSubscription_;
};

}  // namespace Velmora::Privacy
