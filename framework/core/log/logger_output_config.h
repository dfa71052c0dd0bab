#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/core/log/category_config.h"
#include "framework/core/log/logger_output_type.h"
#include "framework/core/log/severity.h"

namespace Velmora::FilteredLogger::Config {

// One output and its filter. The logger knows a configuration by its identity, so one object added
// twice is refused however equal two objects look.
class ILoggerOutputConfig {
 public:
  virtual ~ILoggerOutputConfig() = default;
  // The per-category rules; none means every caller is judged by TypeFilter alone.
  virtual std::optional<std::vector<CategoryConfig>> Categories() const = 0;
  virtual Severity TypeFilter() const = 0;
  virtual LoggerOutputType OutputProviderType() const = 0;
  // Whether the built-in output (everything to the engine console) steps aside for this one.
  virtual bool DisableBuiltInOutput() const = 0;
  // The configuration's full dotted type name, for the logger's own warnings about it.
  virtual std::string TypeName() const = 0;
};

}  // namespace Velmora::FilteredLogger::Config
