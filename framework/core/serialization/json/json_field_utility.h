#pragma once

#include <string>
#include <string_view>

namespace Velmora::Serialization::Json {

class JsonFieldUtility {
 public:
  // The whole text is one JSON number: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
  static bool IsValidJsonNumber(std::string_view text);

  // Re-indents compact JSON: one tab per level, a line break after "{", "[" and ",", one space
  // after ":"; text inside strings is copied as it is.
  static std::string PrettyPrintJson(std::string_view compact);
};

}  // namespace Velmora::Serialization::Json
