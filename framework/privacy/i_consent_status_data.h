#pragma once

#include "engine/routine/task.h"
#include "framework/privacy/consent_type.h"

namespace Velmora::Privacy {

// Where consent statuses are kept.
class IConsentStatusData {
 public:
  static constexpr const char* kTypeName = "Velmora.Consent.IConsentStatusData";

  virtual ~IConsentStatusData() = default;
  virtual ::Engine::Task<> WaitForInitialization() = 0;
  virtual ConsentStatus GetConsentStatus(ConsentType consentType) const = 0;
  virtual void SetConsentStatus(ConsentType consentType, ConsentStatus status) = 0;
  // True when the statuses were persisted.
  virtual ::Engine::Task<bool> SaveConsentStatuses() = 0;
};

// "consent_status_" + the kind's name.
std::string GetConsentStatusPrefKey(ConsentType consentType);

}  // namespace Velmora::Privacy
