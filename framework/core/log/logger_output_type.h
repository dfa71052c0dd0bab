#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/core/log/logger_output.h"

namespace Velmora::FilteredLogger {

// The output class a configuration asks for: its full dotted name (how configurations and the type
// registry name it) and how to make one. Two configurations naming the same class share one output.
struct LoggerOutputType {
  std::string name;
  std::function<std::shared_ptr<Output::ILoggerOutput>()> create;

  template <typename T>
  static LoggerOutputType Of() {
    return {std::string(T::kTypeName), [] { return std::make_shared<T>(); }};
  }
  // The framework's own outputs by their full name, for configurations that name their output as
  // text; nullopt for any other name.
  static std::optional<LoggerOutputType> Named(std::string_view fullName);

  friend bool operator==(const LoggerOutputType& a, const LoggerOutputType& b) { return a.name == b.name; }
};

}  // namespace Velmora::FilteredLogger
