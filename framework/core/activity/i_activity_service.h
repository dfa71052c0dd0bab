#pragma once

#include "framework/core/services/core_service.h"

namespace Velmora {

// The application's activity bookkeeping.
// A facade service: configuration chooses its implementation.
class IActivityService : public virtual ::Velmora::ICoreService {
 public:
  static constexpr const char* kTypeName = "Velmora.IActivityService";
  static constexpr const char* kTypeKey = "activityModuleType";
  static constexpr const char* kDefaultType = "Velmora.ActivityService";
  static constexpr bool kFailCoreInitialization = true;
};

}  // namespace Velmora
