#pragma once

#include <string>

#include "engine/core/exception.h"
#include "framework/core/exceptions/argument_exception.h"

namespace Velmora::CrossPromo {

// The programming errors the module reports through Exceptions::Throw, by the kind of mistake.

// A required argument was not given.
class ArgumentNullException : public ArgumentException {
 public:
  explicit ArgumentNullException(std::string paramName)
      : ArgumentException("Value cannot be null or empty.", std::move(paramName)) {}
};

// An argument outside the values the callee knows.
class ArgumentOutOfRangeException : public ArgumentException {
 public:
  ArgumentOutOfRangeException(std::string paramName, const std::string& value)
      : ArgumentException("Specified argument was out of the range of valid values. Actual value was " + value + ".",
                          std::move(paramName)) {}
};

// A call the object cannot take in its current state.
class InvalidOperationException : public ::Engine::Exception {
 public:
  using ::Engine::Exception::Exception;
};

// A call the object never takes.
class NotSupportedException : public ::Engine::Exception {
 public:
  using ::Engine::Exception::Exception;
};

// A record without a key it must have.
class KeyNotFoundException : public ::Engine::Exception {
 public:
  using ::Engine::Exception::Exception;
};

inline constexpr const char* kDisposedAdMessage =
    "This ad is disposed and should no longer be used. Request new ad through the service.";

}  // namespace Velmora::CrossPromo
