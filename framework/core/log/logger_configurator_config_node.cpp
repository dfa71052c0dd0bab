/*
 * Picks the output and mask for the current kind of build and merges the node's category rules
 * into one list. The list is a cache guarded by categoriesMutex_: Categories fills it and
 * OnContentExternallyUpdated empties it, so a patch shows up on the next read.
 * CurrentBuildSettings chooses one of three settings by build kind, and OutputType turns the type
 * name stored there into a registered output type.
 */
#include "framework/core/log/logger_configurator_config_node.h"

#include "engine/core/console.h"
#include "framework/core/reflection/type_registry.h"

namespace Velmora::FilteredLoggerConfigurator {

namespace {
constexpr const char* kUnknownOutput = "Logger configuration names an unknown output type '{0}'; the engine console is used.";
}  // namespace

FilteredLogger::LoggerOutputType BuildFilterSettings::OutputType() const {
  using FilteredLogger::LoggerOutputType;
  if (auto known = LoggerOutputType::Named(outputType)) return *known;
  // A class renamed since the configuration was written is still found by its former name.
  if (const TypeInfo* type = TypeRegistry::Global().Find(outputType)) {
    if (auto known = LoggerOutputType::Named(type->FullName())) return *known;
  }
  // Reported to the engine console: this runs while the logger is changing its outputs.
  std::string message = kUnknownOutput;
  // The 3 is the length of the "{0}" mark. The text must keep that mark, or find returns npos and
  // replace throws std::out_of_range.
  message.replace(message.find("{0}"), 3, outputType);
  ::Engine::Console::Warning(message);
  return LoggerOutputType::Of<FilteredLogger::Output::EngineConsoleOutput>();
}

LoggerConfiguratorConfigNode::LoggerConfiguratorConfigNode() {
  // The two flags are combined into one mask, so Info is left out of release output by default.
  releaseBuildFilterSettings.typeFilter = FilteredLogger::Severity::Warning | FilteredLogger::Severity::Error;
  predefinedCategories.name = kPredefinedGroupName;
  predefinedCategories.disableCategoriesChanges = true;
}

void LoggerConfiguratorConfigNode::OnContentExternallyUpdated() {
  std::lock_guard lock(categoriesMutex_);
  categories_.reset();
}

std::optional<std::vector<FilteredLogger::Config::CategoryConfig>> LoggerConfiguratorConfigNode::Categories() const {
  std::lock_guard lock(categoriesMutex_);
  if (!categories_) {
    std::vector<FilteredLogger::Config::CategoryConfig> all = predefinedCategories.categories;
    all.insert(all.end(), customCategories.begin(), customCategories.end());
    for (const CategoryGroup& group : groupedCategories) all.insert(all.end(), group.categories.begin(), group.categories.end());
    categories_ = std::move(all);
  }
  // Returned by value under the lock, so a later reset leaves the caller's list alone. With no
  // rules at all this is an empty list, not nullopt.
  return categories_;
}

const BuildFilterSettings& LoggerConfiguratorConfigNode::CurrentBuildSettings() const {
  switch (buildKind_) {
    case BuildKind::Development: return devBuildFilterSettings;
    case BuildKind::Editor: return editorFilterSettings;
    case BuildKind::Release: break;
  }
  return releaseBuildFilterSettings;
}

}  // namespace Velmora::FilteredLoggerConfigurator
