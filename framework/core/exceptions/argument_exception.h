#pragma once

#include <string>

#include "engine/core/exception.h"

namespace Velmora {

// A call with an argument the callee cannot accept: a programming error, reported through
// Exceptions::Throw so that shipped builds may log it instead of failing.
class ArgumentException : public Engine::Exception {
 public:
  ArgumentException(const std::string& message, std::string paramName = {})
      : Engine::Exception(paramName.empty() ? message : message + " (Parameter '" + paramName + "')"),
        paramName_(std::move(paramName)) {}
  const std::string& ParamName() const { return paramName_; }

 private:
  std::string paramName_;
};

// A value of one type used where another is required.
class InvalidCastException : public Engine::Exception {
 public:
  using Engine::Exception::Exception;
};

}  // namespace Velmora
