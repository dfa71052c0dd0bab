#pragma once

#include <memory>

#include "engine/core/event.h"
#include "framework/core/log/logger_output_config.h"

namespace Velmora::FilteredLogger {

// Supplies a configuration to the logger when it is made, and tells it when that configuration has
// changed (a remote patch of the configuration it was read from).
class ILoggerOutputConfigLoader {
 public:
  using ConfigPointer = std::shared_ptr<const Config::ILoggerOutputConfig>;
  // new configuration, old configuration
  using ConfigChangedEvent = ::Engine::Event<ConfigPointer, ConfigPointer>;

  virtual ~ILoggerOutputConfigLoader() = default;
  virtual ConfigChangedEvent& LoggerOutputConfigChangedFrom() = 0;
  virtual bool AutogenerateCategories() const = 0;
  // The configuration to add, or null when this loader has none here.
  virtual ConfigPointer Load() = 0;
};

}  // namespace Velmora::FilteredLogger
