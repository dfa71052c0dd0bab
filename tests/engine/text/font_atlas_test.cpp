/*
 * Checks how laid-out text gets its pixels: LayoutText produces characters without texture
 * coordinates, and FontAtlas::Add then rasterises the glyphs it lacks and writes uv and quad back
 * into that same layout. The tests read those coordinates together with the raw atlas pixels, one
 * byte of coverage each. They also follow the counters that change when the atlas is cleared, and
 * what happens when it runs out of room.
 */
#include "engine/text/font_atlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

// The sum of coverage inside one character's texture rectangle.
int Coverage(const FontAtlas& atlas, const LaidOutCharacter& c) {
  // uv holds fractions of the atlas size, so the products are whole texels apart from float error;
  // truncating would turn 6.9999 into 6.
  int x0 = static_cast<int>(std::lround(c.uv.x * atlas.Width()));
  int y0 = static_cast<int>(std::lround(c.uv.y * atlas.Height()));
  int w = static_cast<int>(std::lround(c.uv.width * atlas.Width()));
  int h = static_cast<int>(std::lround(c.uv.height * atlas.Height()));
  int sum = 0;
  for (int y = y0; y < y0 + h; ++y) {
    for (int x = x0; x < x0 + w; ++x) sum += atlas.Pixels()[static_cast<size_t>(y * atlas.Width() + x)];
  }
  return sum;
}

TEST(FontAtlasTest, GlyphsGetTheirOwnInkedRegionsAndRepeatsShareOne) {
  TextSettings settings;
  settings.fontSize = 24;
  auto layout = LayoutText("abca <b>a</b> \u4E2D", settings, {1000, 100});
  FontAtlas atlas(256, 256);
  ASSERT_TRUE(atlas.Add(layout));
  // a, b, c, bold a, the CJK ideograph: repeats and spaces take no room.
  EXPECT_EQ(atlas.GlyphCount(), 5u);
  const auto& a = layout.characters[0];
  const auto& b = layout.characters[1];
  const auto& secondA = layout.characters[3];
  EXPECT_EQ(a.uv, secondA.uv);
  EXPECT_FALSE(a.uv.Overlaps(b.uv));
  for (const auto& c : layout.characters) {
    if (!c.visible) continue;
    EXPECT_GT(c.uv.width, 0.0f);
    EXPECT_GT(Coverage(atlas, c), 0) << static_cast<unsigned>(c.codePoint);
    // The quad is the bitmap, one texel per pixel.
    EXPECT_FLOAT_EQ(c.quad.width, c.uv.width * atlas.Width());
    EXPECT_FLOAT_EQ(c.quad.height, c.uv.height * atlas.Height());
  }
  // The second Add finds every glyph in place, so it succeeds without a new version.
  uint64_t version = atlas.Version();
  ASSERT_TRUE(atlas.Add(layout));
  EXPECT_EQ(atlas.Version(), version);
}

TEST(FontAtlasTest, AScaledCanvasGetsGlyphsRasterisedAtItsPixelsWithQuadsInLayoutUnits) {
  TextSettings settings;
  settings.fontSize = 20;
  auto plain = LayoutText("H", settings, {1000, 100});
  auto doubled = plain;
  FontAtlas atlas(256, 256);
  ASSERT_TRUE(atlas.Add(plain));
  // Font size 20 at scale 2 is rasterised at 40 pixels, a separate entry from the plain 20.
  ASSERT_TRUE(atlas.Add(doubled, 2.0f));
  EXPECT_EQ(atlas.GlyphCount(), 2u) << "one bitmap per pixel size";
  const auto& small = plain.characters[0];
  const auto& large = doubled.characters[0];
  // Bitmaps have whole-texel sizes, so doubling is only exact to a texel or two.
  EXPECT_NEAR(large.uv.height * atlas.Height(), 2.0f * small.uv.height * atlas.Height(), 2.0f) << "twice the texels";
  EXPECT_NEAR(large.quad.height, small.quad.height, 1.0f) << "the same size on the canvas";
  EXPECT_FLOAT_EQ(large.quad.height, large.uv.height * atlas.Height() / 2.0f);

  const auto generation = atlas.Generation();
  atlas.Clear();
  EXPECT_EQ(atlas.Generation(), generation + 1) << "coordinates handed out before are stale";
}

TEST(FontAtlasTest, AFullAtlasSaysSoAndLeavesTheRestWithoutCoordinates) {
  TextSettings settings;
  settings.fontSize = 40;
  auto layout = LayoutText("abcdefghijklmnopqrstuvwxyz", settings, {4000, 100});
  FontAtlas atlas(64, 64);
  EXPECT_FALSE(atlas.Add(layout));
  EXPECT_GT(atlas.GlyphCount(), 0u);
  // The letter that found no room keeps an empty rectangle, which callers can test for.
  EXPECT_EQ(layout.characters.back().uv, Rect{});
  atlas.Clear();
  EXPECT_EQ(atlas.GlyphCount(), 0u);
  EXPECT_TRUE(std::all_of(atlas.Pixels().begin(), atlas.Pixels().end(), [](uint8_t p) { return p == 0; }));
}

}  // namespace
}  // namespace Engine
