#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "engine/math/rect.h"
#include "engine/text/text_layout.h"

namespace Engine {

// Glyph bitmaps packed into one single-channel texture (coverage, rows top to bottom), for the
// renderer to draw laid-out text from. Each glyph is rasterised once per face, size and style.
class FontAtlas {
 public:
  explicit FontAtlas(int width = 1024, int height = 1024);

  // Rasterises the layout's visible glyphs that are not in the atlas yet and gives every glyph its
  // texture coordinates (u right, v down, 0..1). Quads become the bitmaps' pixel boxes at each
  // character's origin, so texels land on whole pixels. False when the atlas ran out of room: the
  // glyphs that did not fit keep an empty uv and the caller may Clear and try again.
  //
  // `pixelScale` is how many screen pixels one layout unit covers (a canvas's scale factor): glyphs
  // are rasterised that much larger and their quads stay in layout units, so scaled text is as
  // sharp as text drawn at its size.
  bool Add(TextLayoutResult& layout, float pixelScale = 1.0f);
  void Clear();
  // Moves at every Clear: coordinates handed out before it are stale.
  uint64_t Generation() const { return generation_; }

  int Width() const { return width_; }
  int Height() const { return height_; }
  std::span<const uint8_t> Pixels() const { return pixels_; }
  // Changes whenever pixels change, so the renderer knows to upload the texture again.
  uint64_t Version() const { return version_; }
  size_t GlyphCount() const { return entries_.size(); }

 private:
  struct Entry {
    Rect pixels;  // where in the texture, in texels
    int left = 0;
    int top = 0;
  };
  using Key = std::tuple<std::string, uint32_t, int, int>;

  const Entry* Place(const Font& font, const LaidOutCharacter& character, float pixelScale);

  int width_;
  int height_;
  std::vector<uint8_t> pixels_;
  std::map<Key, Entry> entries_;
  int shelfX_ = 0;
  int shelfY_ = 0;
  int shelfHeight_ = 0;
  uint64_t version_ = 0;
  uint64_t generation_ = 0;
};

}  // namespace Engine
