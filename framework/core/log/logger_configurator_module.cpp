/*
 * Describes the logger's filter settings to the type registry by tying text names to enum values
 * and member pointers. Severity and CategoryConfig are added before the records that hold them,
 * and the configuration node comes after all of its parts. The service is added last, with its
 * bases and an empty list of required services.
 */
#include "framework/core/log/logger_configurator_module.h"

#include "framework/core/log/logger_configurator_config_node.h"
#include "framework/core/log/logger_configurator_service.h"
#include "framework/core/reflection/type_builder.h"
#include "framework/core/services/service_declarations.h"

namespace Velmora {

void RegisterLoggerConfiguratorModule(TypeRegistry& registry) {
  using FilteredLogger::Severity;
  using FilteredLogger::Config::CategoryConfig;
  using namespace FilteredLoggerConfigurator;

  // Severity values combine as flags, and a mix such as the node's release default, Warning with
  // Error, has no entry of its own here.
  registry.Add<Severity>("Velmora.FilteredLogger.Severity")
      .Value("None", Severity::None)
      .Value("Info", Severity::Info)
      .Value("Warning", Severity::Warning)
      .Value("Error", Severity::Error)
      .Value("All", Severity::All);

  registry.Add<CategoryConfig>("Velmora.FilteredLogger.Config.CategoryConfig")
      .Field("category", &CategoryConfig::category)
      .Field("logTypeFilter", &CategoryConfig::logTypeFilter)
      .Field("minimumPriority", &CategoryConfig::minimumPriority)
      .Field("readOnlyCategory", &CategoryConfig::readOnlyCategory);

  // The output type is kept as text and looked up in BuildFilterSettings::OutputType, so an
  // unknown name is noticed there and not while the field is read.
  registry.Add<BuildFilterSettings>("Velmora.FilteredLoggerConfigurator.BuildFilterSettings")
      .Field("outputType", &BuildFilterSettings::outputType)
      .Field("typeFilter", &BuildFilterSettings::typeFilter)
      .Field("autogenerateCategories", &BuildFilterSettings::autogenerateCategories);

  // The two disable flags are carried as data: the node's Categories merges a group's rules
  // without looking at either.
  registry.Add<CategoryGroup>("Velmora.FilteredLoggerConfigurator.CategoryGroup")
      .Field("name", &CategoryGroup::name)
      .Field("categories", &CategoryGroup::categories)
      .Field("disableNameChanges", &CategoryGroup::disableNameChanges)
      .Field("disableCategoriesChanges", &CategoryGroup::disableCategoriesChanges);

  // The name is the constant that TypeName returns, which keeps the two equal. The build kind and
  // the merged list are not fields: the loader sets the first after reading the node, and the
  // second is rebuilt on demand.
  registry.Add<LoggerConfiguratorConfigNode>(LoggerConfiguratorConfigNode::kTypeName)
      .Base<JsonConfigNode>()
      .Field("releaseBuildFilterSettings", &LoggerConfiguratorConfigNode::releaseBuildFilterSettings)
      .Field("devBuildFilterSettings", &LoggerConfiguratorConfigNode::devBuildFilterSettings)
      .Field("editorFilterSettings", &LoggerConfiguratorConfigNode::editorFilterSettings)
      .Field("predefinedCategories", &LoggerConfiguratorConfigNode::predefinedCategories)
      .Field("customCategories", &LoggerConfiguratorConfigNode::customCategories)
      .Field("groupedCategories", &LoggerConfiguratorConfigNode::groupedCategories);

  // The interface and its declarations come with the services module.
  registry.Add<LoggerConfiguratorService>(LoggerConfiguratorService::kTypeName)
      .Base<AsyncCoreService>()
      .Base<ICoreService>()
      .Base<IAsyncCoreService>()
      .Base<ILoggerConfiguratorService>()
      .Declare(RequiredServices{});
}

}  // namespace Velmora
