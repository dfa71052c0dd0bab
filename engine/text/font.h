#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/rect.h"

namespace Engine {

// Line metrics of a face at one pixel size, y up from the baseline.
struct FontMetrics {
  float ascender = 0;
  float descender = 0;  // negative: below the baseline
  float lineHeight = 0;  // baseline-to-baseline distance the face asks for
};

// One glyph at one pixel size. The bounds are the ink box relative to the pen position on the
// baseline, y up; a space has an empty box and an advance.
struct GlyphMetrics {
  uint32_t glyphIndex = 0;
  float advance = 0;
  Rect bounds;
};

// One glyph out of the shaper. `cluster` is the index of the first code point of the input it was
// made from; the advance already holds kerning and the offsets any mark placement.
struct ShapedGlyph {
  uint32_t glyphIndex = 0;
  int cluster = 0;
  float xAdvance = 0;
  float xOffset = 0;
  float yOffset = 0;
};

// A glyph coverage bitmap, one byte per pixel, rows top to bottom. `left`/`top` place its top-left
// corner relative to the pen on the baseline (y up).
struct GlyphBitmap {
  int width = 0;
  int height = 0;
  int left = 0;
  int top = 0;
  std::vector<uint8_t> pixels;
};

// Synthetic styles, for faces that have no bold or italic sibling file.
struct SyntheticStyle {
  bool bold = false;
  bool italic = false;
};

// A loaded font face: a cheap handle, copies share the face. Two handles are equal when they share
// one loaded face. Glyph questions are safe from any thread.
class Font {
 public:
  // Loads the first face of a font file; nullopt (with an error on the console) when it cannot be read.
  static std::optional<Font> Load(const std::filesystem::path& file, std::string name = {});

  // The resource name the font was asked for by ("Arial.ttf"), or the file name.
  const std::string& Name() const;
  const std::filesystem::path& File() const;
  // The face's family as the file names it ("Liberation Sans").
  const std::string& FamilyName() const;
  bool IsBold() const;
  bool IsItalic() const;
  bool HasGlyph(char32_t codePoint) const;

  FontMetrics Metrics(float pixelSize) const;
  // nullopt when the face has no glyph for the code point.
  std::optional<GlyphMetrics> Glyph(char32_t codePoint, float pixelSize) const;
  GlyphMetrics GlyphByIndex(uint32_t glyphIndex, float pixelSize, SyntheticStyle style = {}) const;
  // The kerning adjustment between two characters (negative pulls them together).
  float Kerning(char32_t left, char32_t right, float pixelSize) const;
  // Shapes one run of a single direction; glyphs come in visual order (reversed for right-to-left).
  std::vector<ShapedGlyph> Shape(std::u32string_view text, float pixelSize, bool rightToLeft = false,
                                 SyntheticStyle style = {}) const;
  // Antialiased coverage of one glyph; nullopt for an index the face does not have.
  std::optional<GlyphBitmap> Rasterize(uint32_t glyphIndex, float pixelSize, SyntheticStyle style = {}) const;

  friend bool operator==(const Font& a, const Font& b) { return a.face_ == b.face_; }

 private:
  struct Face;
  explicit Font(std::shared_ptr<Face> face) : face_(std::move(face)) {}
  std::shared_ptr<Face> face_;
};

}  // namespace Engine
