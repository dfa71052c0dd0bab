/*
 * Binds the built-in configuration to the engine console output, whose type the logger uses to
 * create it.
 */
#include "framework/core/log/default_output_config.h"

#include "framework/core/log/engine_console_output.h"

namespace Velmora::FilteredLogger::Config {

LoggerOutputType DefaultOutputConfig::OutputProviderType() const {
  return LoggerOutputType::Of<Output::EngineConsoleOutput>();
}

}  // namespace Velmora::FilteredLogger::Config
