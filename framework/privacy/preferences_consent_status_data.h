#pragma once

#include "framework/privacy/i_consent_status_data.h"

namespace Velmora::Privacy {

// Each status as an integer in the preference store, written through at once, so saving has
// nothing left to do.
class PreferencesConsentStatusData final : public IConsentStatusData {
 public:
  static constexpr const char* kTypeName = "Velmora.Consent.PreferencesConsentStatusData";

  ::Engine::Task<> WaitForInitialization() override { return ::Engine::Task<>::FromResult(); }
  ConsentStatus GetConsentStatus(ConsentType consentType) const override;
  void SetConsentStatus(ConsentType consentType, ConsentStatus status) override;
  ::Engine::Task<bool> SaveConsentStatuses() override { return ::Engine::Task<bool>::FromResult(true); }
};

}  // namespace Velmora::Privacy
