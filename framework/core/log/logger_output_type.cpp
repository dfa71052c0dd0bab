/*
 * Matches a configured class name, by exact and case-sensitive comparison, to one of two built-in
 * outputs; the output itself is made only when create is called.
 */
#include "framework/core/log/logger_output_type.h"

#include "framework/core/log/console_output.h"
#include "framework/core/log/engine_console_output.h"

namespace Velmora::FilteredLogger {

std::optional<LoggerOutputType> LoggerOutputType::Named(std::string_view fullName) {
  if (fullName == Output::EngineConsoleOutput::kTypeName) return Of<Output::EngineConsoleOutput>();
  if (fullName == Output::ConsoleOutput::kTypeName) return Of<Output::ConsoleOutput>();
  return std::nullopt;
}

}  // namespace Velmora::FilteredLogger
