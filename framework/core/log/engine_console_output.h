#pragma once

#include "framework/core/log/logger_output.h"

namespace Velmora::FilteredLogger::Output {

// Writes to the engine's console log as an information, warning or error entry.
class EngineConsoleOutput final : public ILoggerOutput {
 public:
  static constexpr const char* kTypeName = "Velmora.FilteredLogger.Output.EngineConsoleOutput";

  void Log(std::string_view message, std::uint32_t priority, Severity severity,
           const ::Engine::Object* context) override;
  void Log(std::string_view message, std::uint32_t priority, Severity severity) override;
  // Under the category of the caller's source folder ("framework.privacy"), as the engine's own
  // entries are, rather than this file's.
  void LogAt(std::string_view message, std::uint32_t priority, Severity severity, const ::Engine::Object* context,
             const CallSite& site) override;
};

}  // namespace Velmora::FilteredLogger::Output
