/*
 * Holds the configuration the framework reads about itself, as plain data whose member
 * initialisers are the defaults. Each node class states its key in kKey and returns it from Key().
 * Start-up fetches the service settings and the diagnostics tree by those constants, so a changed
 * key makes existing configuration entries go unseen.
 */
#pragma once

#include <string>
#include <vector>

#include "framework/core/config/config_node.h"

namespace Velmora {

// Facade implementation names by service; empty text means "use the interface's default type".
struct ServicesConfig {
  std::string assetsServiceType;
  std::string advertsServiceType;
  std::string audioServiceType;
  std::string dataServiceType;
  std::string localizationServiceType;
  std::string loggerConfiguratorServiceType;
  std::string pluginsServiceType;
  std::string stateServiceType;
  std::string dateTimeServiceType;
  std::string activityModuleType;
  std::string uiModuleType;
  std::string loopHostServiceType;
  std::string inputServiceType;
};

class ServicesFacadeConfigNode : public ConfigNode {
 public:
  static constexpr const char* kKey = "servicesFacade";
  static constexpr const char* kDefaultRemoteConfigHandler = "Velmora.Initialization.PluginsRemoteConfigHandler";
  std::string Key() const override { return kKey; }

  bool initializeCoreAutomatically = true;
  std::string remoteConfigHandlerTypeName = kDefaultRemoteConfigHandler;
  // Has an effect only when the handler also reports itself awaitable; otherwise services start at
  // once.
  bool waitForRemoteConfig = false;
  ServicesConfig servicesConfig;
  // Full type names, compared exactly. A listed service may fail without stopping start-up.
  std::vector<std::string> ignoredInitializationFailureTypes;
};

class DiagnosticsConfig : public ConfigNode {
 public:
  static constexpr const char* kKey = "diagnostics";
  std::string Key() const override { return kKey; }

  bool throwExceptions = true;
};

class PluginsRemoteHandlerConfig : public ConfigNode {
 public:
  static constexpr const char* kKey = "PluginsRemoteHandlerConfig";
  std::string Key() const override { return kKey; }

  std::string coreDiffKey = "CORE_CONFIG_DIFF";
};

}  // namespace Velmora
