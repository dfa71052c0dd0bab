#pragma once

#include <memory>

#include "engine/routine/task.h"
#include "framework/core/services/core_service.h"
#include "framework/privacy/advertising_identifier_status.h"

namespace Velmora::Privacy {

// The native advertisements module.
// Identifies the module service that implements it.
class IAdvertisementsService : public virtual ::Velmora::ICoreService {
 public:
  static constexpr const char* kTypeName = "Velmora.Privacy.IAdvertisementsService";
  static constexpr bool kFailCoreInitialization = false;

  // Null when no status provider exists.
  virtual ::Engine::Task<std::shared_ptr<const IAdvertisingIdentifierStatus>> GetAdvertisingIdentifierStatusAsync() = 0;
};

}  // namespace Velmora::Privacy
