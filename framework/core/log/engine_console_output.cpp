#include "framework/core/log/engine_console_output.h"

#include "engine/core/console.h"

namespace Velmora::FilteredLogger::Output {

void EngineConsoleOutput::Log(std::string_view message, std::uint32_t, Severity severity,
                              const ::Engine::Object* context) {
  // A combined mask is not a kind of entry: only the three single kinds are written.
  switch (severity) {
    case Severity::Error: ::Engine::Console::Error(message, context); break;
    case Severity::Warning: ::Engine::Console::Warning(message, context); break;
    case Severity::Info: ::Engine::Console::Info(message, context); break;
    default: break;
  }
}

void EngineConsoleOutput::Log(std::string_view message, std::uint32_t priority, Severity severity) {
  Log(message, priority, severity, nullptr);
}

}  // namespace Velmora::FilteredLogger::Output
