#pragma once

#include "framework/core/services/core_service.h"

namespace Velmora::Privacy {

// The native advertisements module.
// Identifies the module service that implements it.
class IAdvertisementsService : public virtual ::Velmora::ICoreService {
 public:
  static constexpr const char* kTypeName = "Velmora.Privacy.IAdvertisementsService";
  static constexpr bool kFailCoreInitialization = false;
};

}  // namespace Velmora::Privacy
