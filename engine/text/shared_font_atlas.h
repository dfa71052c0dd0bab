#pragma once

#include <cstdint>
#include <memory>

#include "engine/text/font_atlas.h"

namespace Engine {

// The glyph atlas the current world draws every text from: one texture for all labels, filled as
// texts are drawn. A text remembers the generation it filled its coordinates in and fills again
// once the atlas has started over.
class SharedFontAtlas {
 public:
  static constexpr int kSize = 1024;

  static const std::shared_ptr<FontAtlas>& Current();
  // Gives the layout's glyphs their places at the pixel scale (FontAtlas::Add). When the atlas is
  // full it starts over once and tries again; a glyph too large for an empty atlas stays without
  // coordinates and draws nothing.
  static void Fill(TextLayoutResult& layout, float pixelScale);
  static std::uint64_t Generation() { return Current()->Generation(); }
};

}  // namespace Engine
