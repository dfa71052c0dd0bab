#pragma once

#include <memory>
#include <optional>

#include "engine/core/event.h"
#include "framework/privacy/i_consent_view.h"

namespace Velmora::Privacy {

// The native terms and privacy-policy popup. Its only way out is to accept, so every kind it was
// given comes back Granted.
class PrivacyPolicyView final : public IConsentView {
 public:
  static constexpr const char* kTypeName = "Velmora.Consent.PrivacyPolicyView";
  static constexpr const char* ProxyObjectName = "core_default_pp_tos_view";
  static constexpr const char* kPopupClass = "com.tallwick.privacy.PrivacyPopup";
  static constexpr const char* kMultipleScreensError = "Can't show multiple consent screens at once";

  ConsentType SupportedConsentTypes() const override {
    return ConsentType::PrivacyPolicy | ConsentType::Analytics | ConsentType::Profiling | ConsentType::Over16YearsOld;
  }
  ::Engine::Task<ConsentViewResult> Show(const std::vector<ConsentState>& states) override;

 private:
  struct Texts;
  static Texts ReadTexts();

  // Shared with the receiver's handler, which may outlive a view nobody holds any more.
  struct Pending {
    std::optional<::Engine::TaskSource<bool>> taskCompletionSource;
    ::Engine::Connection popupClosed;
  };
  std::shared_ptr<Pending> pending_ = std::make_shared<Pending>();
};

}  // namespace Velmora::Privacy
