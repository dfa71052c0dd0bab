#pragma once

#include <vector>

#include "engine/routine/task.h"
#include "framework/privacy/consent_type.h"

namespace Velmora::Privacy {

// Asks the player for some kinds of consent. The consent service creates views by type name with no
// arguments, a new object for every showing.
class IConsentView {
 public:
  static constexpr const char* kTypeName = "Velmora.Consent.IConsentView";

  virtual ~IConsentView() = default;
  virtual ConsentType SupportedConsentTypes() const = 0;
  // Receives the current statuses of the kinds to ask; completes with those the player chose.
  virtual ::Engine::Task<ConsentViewResult> Show(const std::vector<ConsentState>& states) = 0;
};

}  // namespace Velmora::Privacy
