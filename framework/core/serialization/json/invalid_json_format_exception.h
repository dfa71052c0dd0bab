#pragma once

#include <string>

#include "engine/core/exception.h"

namespace Velmora::Serialization::Json {

// The reader's format error; the message says where the text went wrong.
class InvalidJsonFormatException : public Engine::Exception {
 public:
  InvalidJsonFormatException() : Engine::Exception("Invalid JSON format") {}
  explicit InvalidJsonFormatException(const std::string& message) : Engine::Exception(message) {}
};

}  // namespace Velmora::Serialization::Json
