#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace Velmora::Localization {

// Logical to visual order for right-to-left scripts. Each paragraph is normalized by the tables the
// localization service loads (decomposed, then composed back by the longest sequence that has a
// composition), its Arabic letters take their contextual forms, and it is reordered by the Unicode
// bidirectional algorithm with mirrored brackets. Without tables texts are reordered and shaped but
// not normalized. Main thread only.
class BidiText {
 public:
  static void SetDecompositionMapping(std::map<char16_t, std::u16string> mapping);
  static void SetCompositionMapping(std::map<std::u16string, char16_t> mapping);
  static const std::map<char16_t, std::u16string>& DecompositionMapping();
  static const std::map<std::u16string, char16_t>& CompositionMapping();
  // Builds the character tables now rather than on the first conversion.
  static void BuildTables();

  static std::string LogicalToVisual(std::string_view text);
  static std::u16string Normalize(std::u16string_view text);
};

}  // namespace Velmora::Localization
