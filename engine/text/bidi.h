#pragma once

#include <string>
#include <string_view>

namespace Engine {

// The Unicode bidirectional algorithm over UTF-8 text.
class Bidi {
 public:
  // The text in display order, each line on its own: the paragraph direction follows the first
  // strong character, right-to-left runs are reversed and their brackets mirrored.
  static std::string VisualOrder(std::string_view text);
  // Whether the character's bidirectional class is R or AL.
  static bool IsRightToLeft(char32_t codePoint);
  static bool IsAnyCharacterRightToLeft(std::string_view text);
};

}  // namespace Engine
