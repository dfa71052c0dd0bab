/*
 * Checks the numbers a single font face gives to layout: line metrics, glyph advances, kerned
 * shaping and rasterised bitmaps. The tests use the default library font and mostly compare ratios
 * or signs, so they do not depend on exact font units.
 */
#include <gtest/gtest.h>

#include "engine/text/font.h"
#include "engine/text/font_library.h"

namespace Engine {
namespace {

TEST(FontMetricsTest, MetricsScaleWithThePixelSize) {
  auto font = FontLibrary::Default();
  ASSERT_TRUE(font.has_value()) << "install fonts-liberation2";
  for (float size : {10.0f, 20.0f, 40.0f}) {
    FontMetrics metrics = font->Metrics(size);
    EXPECT_GT(metrics.ascender, 0.0f);
    EXPECT_LT(metrics.descender, 0.0f);
    EXPECT_GE(metrics.lineHeight, metrics.ascender - metrics.descender);
    // Dividing by the size must give the same value at 10, 20 and 40, which shows that line height
    // is not rounded to whole pixels.
    EXPECT_NEAR(metrics.lineHeight / size, font->Metrics(10).lineHeight / 10, 1e-4f);
    auto m = font->Glyph(U'M', size);
    ASSERT_TRUE(m.has_value());
    EXPECT_NEAR(m->advance / size, font->Glyph(U'M', 10)->advance / 10, 1e-3f);
    EXPECT_GT(m->bounds.height, 0.0f);
  }
  EXPECT_FALSE(font->Glyph(U'\u4E2D', 20).has_value());
}

TEST(FontMetricsTest, ShapingKernsPairsAndKeepsClusters) {
  auto font = FontLibrary::Default();
  ASSERT_TRUE(font.has_value());
  auto pair = font->Shape(U"AV", 40);
  ASSERT_EQ(pair.size(), 2u);
  EXPECT_EQ(pair[0].cluster, 0);
  EXPECT_EQ(pair[1].cluster, 1);
  // "AV" sits tighter than the two letters' own advances.
  EXPECT_LT(pair[0].xAdvance, font->Glyph(U'A', 40)->advance);
  // The last argument asks for synthetic bold, which must widen the advance as well as the ink.
  auto bold = font->Shape(U"AV", 40, false, {true, false});
  EXPECT_GT(bold[0].xAdvance, pair[0].xAdvance);
}

TEST(FontMetricsTest, RasterisedGlyphsHaveInk) {
  auto font = FontLibrary::Default();
  ASSERT_TRUE(font.has_value());
  auto glyph = font->Glyph(U'g', 32);
  auto bitmap = font->Rasterize(glyph->glyphIndex, 32);
  ASSERT_TRUE(bitmap.has_value());
  EXPECT_GT(bitmap->width, 0);
  // top is the bitmap's upper edge above the baseline, so top minus height is its lower edge.
  EXPECT_LT(bitmap->top - bitmap->height, 0);  // the descender reaches below the baseline
  int ink = 0;
  for (uint8_t p : bitmap->pixels) ink += p;
  EXPECT_GT(ink, 0);
  auto emboldened = font->Rasterize(glyph->glyphIndex, 32, {true, false});
  int boldInk = 0;
  for (uint8_t p : emboldened->pixels) boldInk += p;
  EXPECT_GT(boldInk, ink);
  // A glyph index beyond the face gives an empty optional, not a blank bitmap.
  EXPECT_FALSE(font->Rasterize(0xFFFFFF, 32).has_value());
}

}  // namespace
}  // namespace Engine
