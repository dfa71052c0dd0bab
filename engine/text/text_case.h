#pragma once

#include <string>
#include <string_view>

namespace Engine {

// Culture-aware case mapping of UTF-8 text (full mappings: German "ß" upper-cases to "SS", Turkish
// "i" to "İ"). The culture is a name as Culture takes it; empty is the invariant culture.
class TextCase {
 public:
  static std::string ToUpper(std::string_view text, std::string_view culture);
  static std::string ToLower(std::string_view text, std::string_view culture);
  // Raises the first letter of every word by the culture's title-case rule; the rest of each word
  // is left as it is.
  static std::string CapitalizeWords(std::string_view text, std::string_view culture);
};

}  // namespace Engine
