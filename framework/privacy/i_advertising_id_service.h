#pragma once

#include "engine/core/event.h"
#include "engine/routine/task.h"
#include "framework/core/services/core_service.h"
#include "framework/privacy/advertising_id_info.h"

namespace Velmora::Privacy {

// The advertising identifier and the limit-ad-tracking switch.
// Identifies the module service that implements it.
class IAdvertisingIdService : public virtual ::Velmora::ICoreService {
 public:
  static constexpr const char* kTypeName = "Velmora.Privacy.IAdvertisingIdService";
  static constexpr bool kFailCoreInitialization = false;

  // The cached status changed; raised on the main thread.
  virtual ::Engine::Event<ConsentStatus>& ConsentStatusChanged() = 0;
  // Asks the plug-in, or joins the request in flight.
  virtual ::Engine::Task<AdvertisingIdInfo> GetAdvertisingIdInfoAsync() = 0;
  // Unknown before the first answer.
  virtual ConsentStatus GetCachedConsentStatus() const = 0;
};

}  // namespace Velmora::Privacy
