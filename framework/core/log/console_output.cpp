#include "framework/core/log/console_output.h"

namespace Velmora::FilteredLogger::Output {

void ConsoleOutput::Log(std::string_view message, std::uint32_t priority, Severity severity,
                        const ::Engine::Object*) {
  Log(message, priority, severity);
}

void ConsoleOutput::Log(std::string_view message, std::uint32_t, Severity severity) {
  if (severity != Severity::Info && severity != Severity::Warning && severity != Severity::Error) return;
  // One call per line: stdio locks the stream, so lines from two threads never interleave.
  std::fprintf(stream_, "%.*s\n", static_cast<int>(message.size()), message.data());
  std::fflush(stream_);
}

}  // namespace Velmora::FilteredLogger::Output
