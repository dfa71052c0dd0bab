/*
 * Ties one glyph atlas to each world as an extension and places the glyphs of text layouts in it.
 */
#include "engine/text/shared_font_atlas.h"

#include "engine/core/console.h"
#include "engine/scene/world.h"

namespace Engine {

namespace {
struct AtlasOfWorld {
  std::shared_ptr<FontAtlas> atlas = std::make_shared<FontAtlas>(SharedFontAtlas::kSize, SharedFontAtlas::kSize);
};
}  // namespace

const std::shared_ptr<FontAtlas>& SharedFontAtlas::Current() { return World::Current().Extension<AtlasOfWorld>().atlas; }

void SharedFontAtlas::Fill(TextLayoutResult& layout, float pixelScale) {
  auto& atlas = *Current();
  if (atlas.Add(layout, pixelScale)) return;
  // One retry is enough: a layout refused by the emptied atlas would be refused again.
  atlas.Clear();
  if (!atlas.Add(layout, pixelScale)) Console::Warning("Text has glyphs too large for the glyph atlas; they are not drawn");
}

}  // namespace Engine
