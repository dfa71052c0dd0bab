/*
 * Maps a message's severity to the matching kind of engine console entry. The logger delivers
 * through LogAt, which files the entry under a category derived from the caller's source file and
 * falls back to the plain Log when that file is unknown.
 */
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

void EngineConsoleOutput::LogAt(std::string_view message, std::uint32_t priority, Severity severity,
                                const ::Engine::Object* context, const CallSite& site) {
  // Without a file name there is nothing to derive a category from, so the console's own shortcuts
  // are used.
  if (site.File().empty()) {
    Log(message, priority, severity, context);
    return;
  }
  const std::string category = ::Engine::Console::CategoryOf(site.File());
  // As in Log, a mask such as Warning combined with Error matches no case and writes nothing.
  switch (severity) {
    case Severity::Error: ::Engine::Console::Log(::Engine::LogKind::Error, category, message, context); break;
    case Severity::Warning: ::Engine::Console::Log(::Engine::LogKind::Warning, category, message, context); break;
    case Severity::Info: ::Engine::Console::Log(::Engine::LogKind::Info, category, message, context); break;
    default: break;
  }
}

}  // namespace Velmora::FilteredLogger::Output
