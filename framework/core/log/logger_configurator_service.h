#pragma once

#include <functional>
#include <memory>

#include "framework/core/log/i_logger_configurator_service.h"
#include "framework/core/log/logger_output_config.h"
#include "framework/core/services/core_service.h"

namespace Velmora::FilteredLoggerConfigurator {

// The service behind Core's logger configurator. The logger configures itself on first use, long
// before services start, so there is nothing to wait for: the service reports at once and gives
// access to the configuration the logger took.
class LoggerConfiguratorService final : public AsyncCoreService, public ILoggerConfiguratorService {
 public:
  static constexpr const char* kTypeName = "Velmora.FilteredLoggerConfigurator.LoggerConfiguratorService";

  // The configuration node the logger's loader holds; null when the logger was made without it.
  std::shared_ptr<const FilteredLogger::Config::ILoggerOutputConfig> LoggerOutputConfig() const;

 protected:
  void OnInitialize(std::function<void(bool)> done) override { done(true); }
  void OnDeinitialize(std::function<void()> done) override { done(); }
};

}  // namespace Velmora::FilteredLoggerConfigurator
