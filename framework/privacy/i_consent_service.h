#pragma once

#include "framework/core/services/core_service.h"

namespace Velmora::Privacy {

// The player's consent answers.
// Identifies the module service that implements it.
class IConsentService : public virtual ::Velmora::ICoreService {
 public:
  static constexpr const char* kTypeName = "Velmora.Privacy.IConsentService";
  static constexpr bool kFailCoreInitialization = false;
};

}  // namespace Velmora::Privacy
