#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/config/config_node.h"
#include "framework/core/log/build_filter_settings.h"
#include "framework/core/log/category_group.h"
#include "framework/core/log/logger_output_config.h"

namespace Velmora::FilteredLoggerConfigurator {

// Which of the node's settings apply to the running program.
enum class BuildKind { Release, Development, Editor };

// The logger's filters in the framework configuration: one output and mask per kind of build, and
// the category rules shared by all of them. The logger takes it as one of its configurations and
// replaces the built-in output with it.
class LoggerConfiguratorConfigNode final : public JsonConfigNode, public FilteredLogger::Config::ILoggerOutputConfig {
 public:
  static constexpr const char* kTypeName = "Velmora.FilteredLoggerConfigurator.LoggerConfiguratorConfigNode";
  static constexpr const char* kKey = "Velmora.FilteredLoggerConfigurator.LoggerConfiguratorConfigNode, LoggerConfigurator";
  static constexpr const char* kPredefinedGroupName = "Predefined Categories";

  LoggerConfiguratorConfigNode();

  std::string Key() const override { return kKey; }
  // A patch changes the rules: the merged list is built again from the patched fields.
  void OnContentExternallyUpdated() override;

  // Predefined, then custom, then every group's rules in order; built on first use.
  std::optional<std::vector<FilteredLogger::Config::CategoryConfig>> Categories() const override;
  FilteredLogger::Severity TypeFilter() const override { return CurrentBuildSettings().typeFilter; }
  FilteredLogger::LoggerOutputType OutputProviderType() const override { return CurrentBuildSettings().OutputType(); }
  bool DisableBuiltInOutput() const override { return true; }
  std::string TypeName() const override { return kTypeName; }

  const BuildFilterSettings& CurrentBuildSettings() const;
  BuildKind CurrentBuildKind() const { return buildKind_; }
  // The shipped build's release settings apply until the loader says otherwise.
  void SetBuildKind(BuildKind kind) { buildKind_ = kind; }

  BuildFilterSettings releaseBuildFilterSettings;
  BuildFilterSettings devBuildFilterSettings;
  BuildFilterSettings editorFilterSettings;
  CategoryGroup predefinedCategories;
  std::vector<FilteredLogger::Config::CategoryConfig> customCategories;
  std::vector<CategoryGroup> groupedCategories;

 private:
  BuildKind buildKind_ = BuildKind::Release;
  mutable std::mutex categoriesMutex_;
  mutable std::optional<std::vector<FilteredLogger::Config::CategoryConfig>> categories_;
};

}  // namespace Velmora::FilteredLoggerConfigurator
