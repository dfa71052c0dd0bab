#pragma once

#include "framework/core/services/core_service.h"

namespace Velmora::Input {

// The user interface's input hub.
// A facade service: configuration chooses its implementation.
class IInputService : public virtual ::Velmora::ICoreService {
 public:
  static constexpr const char* kTypeName = "Velmora.Input.IInputService";
  static constexpr const char* kTypeKey = "inputServiceType";
  static constexpr const char* kDefaultType = "Velmora.Input.InputService";
  static constexpr bool kFailCoreInitialization = true;
};

}  // namespace Velmora::Input
