#pragma once

#include "framework/core/services/core_service.h"

namespace Velmora::UI {

// The framework's screen stack. Not installed in this game.
// A facade service: configuration chooses its implementation.
class IUIService : public virtual ::Velmora::ICoreService {
 public:
  static constexpr const char* kTypeName = "Velmora.UI.IUIService";
  static constexpr const char* kTypeKey = "uiModuleType";
  static constexpr const char* kDefaultType = "Velmora.UI.UIService";
  static constexpr bool kFailCoreInitialization = true;
};

}  // namespace Velmora::UI
