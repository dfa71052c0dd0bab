#pragma once

#include "framework/core/services/core_service.h"

namespace Velmora::Plugins {

// Third-party plug-in bridge. Not installed in this game.
// A facade service: configuration chooses its implementation.
class IPluginsService : public virtual ::Velmora::ICoreService {
 public:
  static constexpr const char* kTypeName = "Velmora.Plugins.IPluginsService";
  static constexpr const char* kTypeKey = "pluginsServiceType";
  static constexpr const char* kDefaultType = "Velmora.TestPlugins.TestPluginsService";
  static constexpr bool kFailCoreInitialization = false;
};

}  // namespace Velmora::Plugins
