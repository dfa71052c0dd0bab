/*
 * Describes the core's configuration types to the registry, since C++ offers no way to discover
 * their members or bases at run time. The node bases and interfaces come first, then the
 * framework's own nodes with their fields. Each registration pairs a full type name with a C++
 * type and lists fields as name and member pointer. A member added to one of these structs stays
 * unknown to the registry until it gets a line here.
 */
#include "framework/core/core_module.h"

#include "framework/core/config/config_node.h"
#include "framework/core/config/framework_config_nodes.h"
#include "framework/core/config/i_versioned_config_node.h"
#include "framework/core/serialization/json/i_custom_json_serialization.h"
#include "framework/core/reflection/type_builder.h"

namespace Velmora {

void RegisterCoreModule(TypeRegistry& registry) {
  // The bases are marked abstract or interface, so they describe a relation and are not meant to
  // be created.
  registry.Add<ConfigNode>("Velmora.Configuration.ConfigNode").Abstract();
  registry.Add<SerializedConfigNode>("Velmora.Configuration.SerializedConfigNode").Abstract().Base<ConfigNode>();
  registry.Add<JsonConfigNode>("Velmora.Configuration.JsonConfigNode").Abstract().Base<ConfigNode>();
  registry.Add<IVersionedConfigNode>("Velmora.Configuration.IVersionedConfigNode").Interface();
  registry.Add<Serialization::Json::ICustomJsonSerialization>("Velmora.Serialization.Json.ICustomJsonSerialization").Interface();

  // Has no base because it is not a node: it appears only as the servicesConfig field of the node
  // registered next.
  registry.Add<ServicesConfig>("Velmora.Initialization.ServicesConfig")
      .Field("assetsServiceType", &ServicesConfig::assetsServiceType)
      .Field("advertsServiceType", &ServicesConfig::advertsServiceType)
      .Field("audioServiceType", &ServicesConfig::audioServiceType)
      .Field("dataServiceType", &ServicesConfig::dataServiceType)
      .Field("localizationServiceType", &ServicesConfig::localizationServiceType)
      .Field("loggerConfiguratorServiceType", &ServicesConfig::loggerConfiguratorServiceType)
      .Field("pluginsServiceType", &ServicesConfig::pluginsServiceType)
      .Field("stateServiceType", &ServicesConfig::stateServiceType)
      .Field("dateTimeServiceType", &ServicesConfig::dateTimeServiceType)
      .Field("activityModuleType", &ServicesConfig::activityModuleType)
      .Field("uiModuleType", &ServicesConfig::uiModuleType)
      .Field("loopHostServiceType", &ServicesConfig::loopHostServiceType)
      .Field("inputServiceType", &ServicesConfig::inputServiceType);

  registry.Add<ServicesFacadeConfigNode>("Velmora.Initialization.ServicesFacadeConfigNode")
      .Base<ConfigNode>()
      .Field("initializeCoreAutomatically", &ServicesFacadeConfigNode::initializeCoreAutomatically)
      .Field("remoteConfigHandlerTypeName", &ServicesFacadeConfigNode::remoteConfigHandlerTypeName)
      .Field("waitForRemoteConfig", &ServicesFacadeConfigNode::waitForRemoteConfig)
      .Field("servicesConfig", &ServicesFacadeConfigNode::servicesConfig)
      .Field("ignoredInitializationFailureTypes", &ServicesFacadeConfigNode::ignoredInitializationFailureTypes);

  // Exceptions reads this setting straight from the property tree, not through the struct, so the
  // field name must stay equal to Exceptions::kThrowExceptionsKey.
  registry.Add<DiagnosticsConfig>("Velmora.Diagnostics.DiagnosticsConfig")
      .Base<ConfigNode>()
      .Field("throwExceptions", &DiagnosticsConfig::throwExceptions);

  registry.Add<PluginsRemoteHandlerConfig>("Velmora.Initialization.PluginsRemoteHandlerConfig")
      .Base<ConfigNode>()
      .Field("coreDiffKey", &PluginsRemoteHandlerConfig::coreDiffKey);
}

}  // namespace Velmora
