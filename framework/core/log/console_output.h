#pragma once

#include <cstdio>

#include "framework/core/log/logger_output.h"

namespace Velmora::FilteredLogger::Output {

// Writes each message as one line to the process's standard output; the context is not shown.
class ConsoleOutput final : public ILoggerOutput {
 public:
  static constexpr const char* kTypeName = "Velmora.FilteredLogger.Output.ConsoleOutput";

  ConsoleOutput() = default;
  // Tests point it at a file of their own.
  explicit ConsoleOutput(std::FILE* stream) : stream_(stream) {}

  void Log(std::string_view message, std::uint32_t priority, Severity severity,
           const ::Engine::Object* context) override;
  void Log(std::string_view message, std::uint32_t priority, Severity severity) override;

 private:
  std::FILE* stream_ = stdout;
};

}  // namespace Velmora::FilteredLogger::Output
