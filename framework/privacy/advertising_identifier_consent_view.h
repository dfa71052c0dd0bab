#pragma once

#include "framework/privacy/i_consent_view.h"

namespace Velmora::Privacy {

// Asks nothing: the system's limit-ad-tracking switch decides this kind, so the given statuses come
// back unchanged.
class AdvertisingIdentifierConsentView final : public IConsentView {
 public:
  static constexpr const char* kTypeName = "Velmora.Consent.AdvertisingIdentifierConsentView";

  ConsentType SupportedConsentTypes() const override { return ConsentType::AdvertisingIdentifier; }
  ::Engine::Task<ConsentViewResult> Show(const std::vector<ConsentState>& states) override {
    return ::Engine::Task<ConsentViewResult>::FromResult(ConsentViewResult(states));
  }
};

}  // namespace Velmora::Privacy
