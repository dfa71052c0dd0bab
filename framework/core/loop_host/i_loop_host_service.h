#pragma once

#include "framework/core/services/core_service.h"

namespace Velmora {

// The persistent host object that forwards frame callbacks to framework code.
// A facade service: configuration chooses its implementation.
class ILoopHostService : public virtual ::Velmora::ICoreService {
 public:
  static constexpr const char* kTypeName = "Velmora.Engine.ILoopHostService";
  static constexpr const char* kTypeKey = "loopHostServiceType";
  static constexpr const char* kDefaultType = "Velmora.Engine.LoopHostService";
  static constexpr bool kFailCoreInitialization = true;
};

}  // namespace Velmora
