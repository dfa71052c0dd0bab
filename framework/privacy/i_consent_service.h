#pragma once

#include "engine/core/event.h"
#include "framework/core/services/core_service.h"
#include "framework/privacy/consent_status.h"
#include "framework/privacy/consent_type.h"

namespace Velmora::Privacy {

// The player's consent answers.
// Identifies the module service that implements it.
class IConsentService : public virtual ::Velmora::ICoreService {
 public:
  static constexpr const char* kTypeName = "Velmora.Privacy.IConsentService";
  static constexpr bool kFailCoreInitialization = false;

  // Raised once per single kind whose answer changed, on the main thread.
  virtual ::Engine::Event<ConsentType, ConsentStatus>& ConsentStatusChanged() = 0;
  // `Unknown` until the kind is answered.
  virtual ConsentStatus GetConsentStatus(ConsentType kind) const = 0;
};

}  // namespace Velmora::Privacy
