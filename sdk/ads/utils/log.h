#pragma once

#include <string_view>

#include "framework/core/utility/format.h"

namespace Tallwick::Zestplay::Utils {

// The SDK's own log lines: everything goes to the engine's console at its information level,
// warnings and errors too. Separate from the framework's Log, which the facade itself uses.
class Log {
 public:
  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);

  template <typename... Args>
  static void InfoFormat(std::string_view format, const Args&... args) {
    Info(::Velmora::Utility::Format(format, args...));
  }
  template <typename... Args>
  static void WarningFormat(std::string_view format, const Args&... args) {
    Warning(::Velmora::Utility::Format(format, args...));
  }
  template <typename... Args>
  static void ErrorFormat(std::string_view format, const Args&... args) {
    Error(::Velmora::Utility::Format(format, args...));
  }
};

}  // namespace Tallwick::Zestplay::Utils
