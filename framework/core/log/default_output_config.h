#pragma once

#include "framework/core/log/logger_output_config.h"

namespace Velmora::FilteredLogger::Config {

// What the logger uses before any configuration is loaded: everything to the engine console.
class DefaultOutputConfig final : public ILoggerOutputConfig {
 public:
  static constexpr const char* kTypeName = "Velmora.FilteredLogger.Config.DefaultOutputConfig";

  std::optional<std::vector<CategoryConfig>> Categories() const override { return std::nullopt; }
  Severity TypeFilter() const override { return kEverySeverity; }
  LoggerOutputType OutputProviderType() const override;
  bool DisableBuiltInOutput() const override { return false; }
  std::string TypeName() const override { return kTypeName; }
};

}  // namespace Velmora::FilteredLogger::Config
