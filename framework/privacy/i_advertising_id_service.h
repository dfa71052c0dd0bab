#pragma once

#include "framework/core/services/core_service.h"

namespace Velmora::Privacy {

// The advertising identifier and the limit-ad-tracking switch.
// Identifies the module service that implements it.
class IAdvertisingIdService : public virtual ::Velmora::ICoreService {
 public:
  static constexpr const char* kTypeName = "Velmora.Privacy.IAdvertisingIdService";
  static constexpr bool kFailCoreInitialization = false;
};

}  // namespace Velmora::Privacy
