#pragma once

#include "framework/privacy/i_consent_view.h"

namespace Velmora::Privacy {

// The system decides this kind: its limit-ad-tracking switch answers for it, so a known status comes
// back unchanged. Only a status the system has not settled yet is put to the player through the
// system's own tracking question, whose answer comes back as Granted or Denied.
class AdvertisingIdentifierConsentView final : public IConsentView {
 public:
  static constexpr const char* kTypeName = "Velmora.Consent.AdvertisingIdentifierConsentView";

  ConsentType SupportedConsentTypes() const override { return ConsentType::AdvertisingIdentifier; }
  ::Engine::Task<ConsentViewResult> Show(const std::vector<ConsentState>& states) override;
};

}  // namespace Velmora::Privacy
