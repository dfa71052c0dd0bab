#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"

namespace Engine {

// One character of rich text with the style its tags gave it. A sprite is U+FFFC with its index.
struct RichTextCharacter {
  char32_t codePoint = 0;
  // Index in the visible text, in UTF-16 code units. A sprite stands where it is but adds no unit.
  int sourceIndex = 0;
  Color color;
  float size = 0;  // 0: the text's own size
  bool bold = false;
  bool italic = false;
  int spriteIndex = -1;
};

struct RichText {
  std::vector<RichTextCharacter> characters;
  // The input with the tags that took effect removed.
  std::string visibleText;
};

// Reads rich-text markup: <color=#RRGGBB[AA]> or <color=name>, <size=N>, <b>, <i> (each closed by
// its </tag>) and <sprite=N>. A tag takes effect only when it is well formed and, except sprites,
// closed in order; anything else is text, so a stray "<" or an unclosed "<b>" shows as typed.
// Invalid UTF-8 reads as U+FFFD.
class RichTextParser {
 public:
  static RichText Parse(std::string_view text, bool richText, Color baseColor);
  // The colour of a tag value: "#RRGGBB", "#RRGGBBAA" or a name ("red", "orange"...).
  static std::optional<Color> ParseColor(std::string_view value);
};

}  // namespace Engine
