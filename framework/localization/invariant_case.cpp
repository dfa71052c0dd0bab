/*
 * Converts and compares letter case through the engine's text converter, using lower case to build
 * keys and upper case to compare.
 */
#include "framework/localization/invariant_case.h"

#include "engine/text/text_case.h"

namespace Velmora::Localization {

std::string InvariantLower(std::string_view text) { return ::Engine::TextCase::ToLower(text, ""); }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  // Texts of unequal length still go on to the conversion, because a case change can alter the
  // number of bytes.
  if (a.size() == b.size() && a == b) return true;
  return ::Engine::TextCase::ToUpper(a, "") == ::Engine::TextCase::ToUpper(b, "");
}

}  // namespace Velmora::Localization
