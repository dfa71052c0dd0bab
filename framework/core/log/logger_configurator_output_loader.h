#pragma once

#include <memory>

#include "engine/core/event.h"
#include "framework/core/log/logger_configurator_config_node.h"
#include "framework/core/log/logger_output_config_loader.h"

namespace Velmora::FilteredLoggerConfigurator {

// Gives the logger the configuration node of the framework configuration, and hands it over again
// after a remote patch changed it, so its rules and mask are taken up anew.
class LoggerConfiguratorOutputLoader final : public FilteredLogger::ILoggerOutputConfigLoader {
 public:
  // Registers the loader with the logger's initializer; later calls do nothing. The logger reads
  // its configuration when it is made, so this must run before the first message.
  static void Install();
  // Release, or the development settings when the running program is a development build.
  static BuildKind DetectBuildKind();

  ConfigChangedEvent& LoggerOutputConfigChangedFrom() override { return changed_; }
  bool AutogenerateCategories() const override;
  ConfigPointer Load() override;

  // The node handed to the logger; null before Load.
  const std::shared_ptr<LoggerConfiguratorConfigNode>& Node() const { return node_; }

 private:
  void OnNodeUpdated();

  std::shared_ptr<LoggerConfiguratorConfigNode> node_;
  ::Engine::Connection nodeUpdated_;
  ConfigChangedEvent changed_;
};

}  // namespace Velmora::FilteredLoggerConfigurator
