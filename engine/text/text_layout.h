#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vector.h"
#include "engine/text/font.h"

namespace Engine {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// How a block of text is set: the font by resource or file name ("Arial.ttf"), the size in pixels,
// and the rules that fit it into a rectangle.
struct TextSettings {
  std::string fontName = "Arial.ttf";
  float fontSize = 14.0f;
  Color color = Color::Black();
  bool richText = true;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  float lineSpacing = 1.0f;
  // Best fit: the largest size in [minSize, maxSize] at which the text fits the rectangle.
  bool bestFit = false;
  float bestFitMinSize = 10.0f;
  float bestFitMaxSize = 40.0f;
  // Inline sprites ("<sprite=N>") are squares this many line heights wide.
  float spriteScale = 1.0f;
};

// One drawn character or inline sprite. Positions are in the text rectangle's space: x to the
// right, y up, origin at the rectangle's centre (a UI rect's pivot space).
struct LaidOutCharacter {
  char32_t codePoint = 0;
  // Index of the character in the visible text (rich-text tags removed), in UTF-16 code units.
  int sourceIndex = 0;
  int line = 0;
  Rect quad;
  // Vertex colours: bottom-left, top-left, top-right, bottom-right.
  Color colors[4];
  bool isSprite = false;
  int spriteIndex = -1;
  bool visible = true;  // false for spaces and characters cut off by truncation
  // What the renderer needs to draw the glyph: the face (an index into the result's fonts), the
  // glyph in it, the size, and the style asked for by <b>/<i>. `synthetic` says which of those the
  // face lacks and the rasteriser must make up.
  int fontIndex = -1;
  uint32_t glyphIndex = 0;
  float fontSize = 0;
  bool bold = false;
  bool italic = false;
  SyntheticStyle synthetic;
  // The pen position on the baseline where the character starts, and the advance it takes there.
  Vector2 origin{0, 0};
  float advance = 0;
  // Texture coordinates in a FontAtlas, once the atlas has been asked for them.
  Rect uv;
};

struct TextLayoutResult {
  std::vector<LaidOutCharacter> characters;
  // The visible text: the input with rich-text tags removed.
  std::string visibleText;
  int lineCount = 0;
  // The size the text wants when nothing constrains it (preferred width: longest line unwrapped).
  Vector2 preferredSize{0, 0};
  // The size used (after best fit).
  float fontSizeUsed = 0;
  // The faces the characters are drawn from: the chosen font first, then fallbacks and styles.
  std::vector<Font> fonts;
};

// Shapes (HarfBuzz) and lays out (FreeType metrics) text inside a rectangle of the given size.
// Rich text supports <color=#RRGGBB[AA]> / <color=name>, <size=N>, <b>, <i> and <sprite=N>.
// A font that cannot be found falls back to the default font with one warning. Characters the font
// lacks come from the fallback chain (FontLibrary); right-to-left runs are shaped right to left and
// each line is put in visual order.
TextLayoutResult LayoutText(std::string_view text, const TextSettings& settings, Vector2 rectSize);

}  // namespace Engine
