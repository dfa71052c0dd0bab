#pragma once

#include "framework/core/services/core_service.h"

namespace Velmora {

// A trusted clock. Has no default implementation, so it is created only when configured.
// A facade service: configuration chooses its implementation.
class IDateTimeProviderService : public virtual ::Velmora::ICoreService {
 public:
  static constexpr const char* kTypeName = "Velmora.IDateTimeProviderService";
  static constexpr const char* kTypeKey = "dateTimeServiceType";
  static constexpr const char* kDefaultType = "";
  static constexpr bool kFailCoreInitialization = false;
};

}  // namespace Velmora
