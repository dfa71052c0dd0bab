#pragma once

#include <map>

#include "engine/core/event.h"
#include "engine/routine/task.h"
#include "framework/core/services/core_service.h"
#include "framework/privacy/consent_type.h"

namespace Velmora::Privacy {

// The player's consent answers.
// Identifies the module service that implements it.
class IConsentService : public virtual ::Velmora::ICoreService {
 public:
  static constexpr const char* kTypeName = "Velmora.Privacy.IConsentService";
  static constexpr bool kFailCoreInitialization = false;

  // One single kind whose status changed. For AdvertisingIdentifier it may come from the
  // identifier service's answer; do not assume more than the main thread's queue for it.
  virtual ::Engine::Event<ConsentType, ConsentStatus>& ConsentStatusChanged() = 0;
  virtual ConsentStatus GetConsentStatus(ConsentType consentType) const = 0;
  // Writes without saving and without announcing.
  virtual void SetConsentStatus(ConsentType consentTypes, ConsentStatus status) = 0;
  virtual ::Engine::Task<ConsentViewResult> AskForConsentAsync(ConsentType consentTypes) = 0;
  virtual ::Engine::Task<ConsentViewResult> OpenConsentManagementAsync() = 0;
  // The store under the statuses was changed behind the service (a wipe of every saved value): it
  // reads them again and announces each single kind whose status differs from before.
  virtual void ReloadStatuses(const std::map<ConsentType, ConsentStatus>& before) { (void)before; }
};

}  // namespace Velmora::Privacy
