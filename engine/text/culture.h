#pragma once

#include <string>
#include <string_view>

namespace Engine {

// Cultures are named as the game names them: a language tag such as "tr-TR", "de" or "pt-BR"; the
// empty name is the invariant culture (no language rules).
class Culture {
 public:
  // Whether the name is a well-formed tag of a known language (and, when given, a known region).
  static bool IsKnown(std::string_view name);
  // "tr_tr" -> "tr-TR"; an unreadable name gives the invariant culture.
  static std::string Canonical(std::string_view name);
  static std::string Language(std::string_view name);
  static std::string Region(std::string_view name);

  // The culture texts are converted with when a caller names none: the system's locale
  // ("en-US" for LANG=en_US.UTF-8), unless set.
  static std::string Current();
  static void SetCurrent(std::string name);
};

}  // namespace Engine
