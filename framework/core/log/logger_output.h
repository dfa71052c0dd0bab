#pragma once

#include <cstdint>
#include <string_view>

#include "framework/core/log/severity.h"

namespace Engine {
class Object;
}

namespace Velmora::FilteredLogger::Output {

// Where accepted messages go. Called from any thread that logs, so an output guards what it shares.
class ILoggerOutput {
 public:
  virtual ~ILoggerOutput() = default;
  virtual void Log(std::string_view message, std::uint32_t priority, Severity severity,
                   const ::Engine::Object* context) = 0;
  virtual void Log(std::string_view message, std::uint32_t priority, Severity severity) = 0;
};

}  // namespace Velmora::FilteredLogger::Output
