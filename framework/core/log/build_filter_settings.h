#pragma once

#include <string>

#include "framework/core/log/engine_console_output.h"
#include "framework/core/log/logger_output_type.h"
#include "framework/core/log/severity.h"

namespace Velmora::FilteredLoggerConfigurator {

// The logger's output and severity mask for one kind of build.
struct BuildFilterSettings {
  std::string outputType = FilteredLogger::Output::EngineConsoleOutput::kTypeName;
  FilteredLogger::Severity typeFilter = FilteredLogger::kEverySeverity;
  bool autogenerateCategories = true;

  // The output class named by outputType, found by its current or a former name. A name that
  // names no output is reported once per call and the engine console is used instead, so a bad
  // configuration never leaves the game without its log.
  FilteredLogger::LoggerOutputType OutputType() const;
};

}  // namespace Velmora::FilteredLoggerConfigurator
