#pragma once

#include "framework/core/services/core_service.h"

namespace Velmora {

// Applies the logger configuration.
// A facade service: configuration chooses its implementation.
class ILoggerConfiguratorService : public virtual ::Velmora::ICoreService {
 public:
  static constexpr const char* kTypeName = "Velmora.ILoggerConfiguratorService";
  static constexpr const char* kTypeKey = "loggerConfiguratorServiceType";
  static constexpr const char* kDefaultType = "Velmora.FilteredLoggerConfigurator.LoggerConfiguratorService";
  static constexpr bool kFailCoreInitialization = true;
};

}  // namespace Velmora
