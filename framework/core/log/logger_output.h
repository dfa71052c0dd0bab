#pragma once

#include <cstdint>
#include <string_view>

#include "framework/core/log/call_site.h"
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
  // What the logger calls, with where the message was logged from; an output that has no use for
  // the place writes it as one of the two above.
  virtual void LogAt(std::string_view message, std::uint32_t priority, Severity severity,
                     const ::Engine::Object* context, const CallSite&) {
    if (context != nullptr) {
      Log(message, priority, severity, context);
    } else {
      Log(message, priority, severity);
    }
  }
};

}  // namespace Velmora::FilteredLogger::Output
