#pragma once

#include "framework/core/services/core_service.h"

namespace Velmora::States {

// Application states. Not installed in this game.
// A facade service: configuration chooses its implementation.
class IStateService : public virtual ::Velmora::ICoreService {
 public:
  static constexpr const char* kTypeName = "Velmora.States.IStateService";
  static constexpr const char* kTypeKey = "stateServiceType";
  static constexpr const char* kDefaultType = "Velmora.States.StateService";
  static constexpr bool kFailCoreInitialization = true;
};

}  // namespace Velmora::States
