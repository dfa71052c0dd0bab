#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vector.h"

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
  // Inline sprites ("<sprite=N>") are drawn this many pixels wide per pixel of font size.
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
};

// Shapes (HarfBuzz) and lays out (FreeType metrics) text inside a rectangle of the given size.
// Rich text supports <color=#RRGGBB[AA]> / <color=name>, <size=N>, <b>, <i> and <sprite=N>.
// A font that cannot be found falls back to the default font with one warning.
TextLayoutResult LayoutText(std::string_view text, const TextSettings& settings, Vector2 rectSize);

}  // namespace Engine
