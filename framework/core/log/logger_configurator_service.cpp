/*
 * Reaches through the logger and its initializer to the node that the configurator's loader holds.
 */
#include "framework/core/log/logger_configurator_service.h"

#include "framework/core/log/log.h"
#include "framework/core/log/logger.h"
#include "framework/core/log/logger_configurator_output_loader.h"

namespace Velmora::FilteredLoggerConfigurator {

std::shared_ptr<const FilteredLogger::Config::ILoggerOutputConfig> LoggerConfiguratorService::LoggerOutputConfig() const {
  FilteredLogger::Logger* logger = Log::Instance();
  if (logger == nullptr) return nullptr;
  // Null also results when the loader is present but its Load found no node.
  const auto* loader = logger->Initializer().FindLoader<LoggerConfiguratorOutputLoader>();
  return loader != nullptr ? loader->Node() : nullptr;
}

}  // namespace Velmora::FilteredLoggerConfigurator
