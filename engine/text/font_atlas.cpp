/*
 * Packs rasterised glyphs into shelves, rows filled left to right and stacked downwards, and
 * points laid-out characters at them. Add walks a layout and asks Place for each drawable glyph;
 * Place returns a known entry or rasterises, copies and records a new one. Space is given back
 * only by Clear, after which layouts must go through Add again.
 */
#include "engine/text/font_atlas.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// Empty texels around each glyph keep bilinear filtering from bleeding in the neighbours.
constexpr int kPadding = 1;
}  // namespace

// At least one texel each way, since Add divides by both.
FontAtlas::FontAtlas(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0) {}

void FontAtlas::Clear() {
  std::fill(pixels_.begin(), pixels_.end(), 0);
  entries_.clear();
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  ++version_;
  ++generation_;
}

const FontAtlas::Entry* FontAtlas::Place(const Font& font, const LaidOutCharacter& character, float pixelScale) {
  int style = (character.synthetic.bold ? 1 : 0) | (character.synthetic.italic ? 2 : 0);
  const float pixelSize = character.fontSize * pixelScale;
  // Sizes are keyed in 1/64 pixel: size 16 at scale 1.5 is 24 pixels, key 1536.
  Key key{font.File().string(), character.glyphIndex, static_cast<int>(std::lround(pixelSize * 64)), style};
  if (auto it = entries_.find(key); it != entries_.end()) return &it->second;
  auto bitmap = font.Rasterize(character.glyphIndex, pixelSize, character.synthetic);
  if (!bitmap) return nullptr;
  // Padding goes on both sides, so a 10 by 12 bitmap takes 12 by 14 texels.
  int w = bitmap->width + 2 * kPadding;
  int h = bitmap->height + 2 * kPadding;
  if (w > width_ || h > height_) return nullptr;
  // Shelf packing: glyphs of a text are of few heights, so rows fill well enough.
  if (shelfX_ + w > width_) {
    // The next shelf starts below the tallest glyph of the full one.
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h > height_) return nullptr;
  for (int row = 0; row < bitmap->height; ++row) {
    auto source = bitmap->pixels.begin() + static_cast<std::ptrdiff_t>(row) * bitmap->width;
    auto target = pixels_.begin() + static_cast<std::ptrdiff_t>(shelfY_ + kPadding + row) * width_ + shelfX_ + kPadding;
    std::copy(source, source + bitmap->width, target);
  }
  Entry entry;
  entry.pixels = {static_cast<float>(shelfX_ + kPadding), static_cast<float>(shelfY_ + kPadding),
                  static_cast<float>(bitmap->width), static_cast<float>(bitmap->height)};
  entry.left = bitmap->left;
  entry.top = bitmap->top;
  shelfX_ += w;
  shelfHeight_ = std::max(shelfHeight_, h);
  ++version_;
  // Map nodes do not move when others are inserted, so the pointer holds until Clear.
  return &entries_.emplace(key, entry).first->second;
}

bool FontAtlas::Add(TextLayoutResult& layout, float pixelScale) {
  // A scale of nothing (a collapsed canvas) rasterises nothing useful; draw at the layout's size.
  if (!(pixelScale > 1e-3f) || !std::isfinite(pixelScale)) pixelScale = 1.0f;
  bool complete = true;
  for (auto& character : layout.characters) {
    if (character.isSprite || character.fontIndex < 0 || !character.visible) continue;
    const Entry* entry = Place(layout.fonts[static_cast<size_t>(character.fontIndex)], character, pixelScale);
    // The loop goes on after a miss, as later glyphs may already be in the atlas or be small
    // enough to fit.
    if (entry == nullptr) {
      character.uv = {};
      complete = false;
      continue;
    }
    const Rect& texels = entry->pixels;
    character.uv = {texels.x / width_, texels.y / height_, texels.width / width_, texels.height / height_};
    // Snapped in screen pixels, then brought back to layout units.
    const float x = std::round(character.origin.x * pixelScale) + static_cast<float>(entry->left);
    // For x, origin 10.3 at scale 2 gives 20.6, rounded to 21; a left bearing of 1 makes 22, which
    // is 11 layout units.
    const float top = std::round(character.origin.y * pixelScale) + static_cast<float>(entry->top);
    character.quad = {x / pixelScale, (top - texels.height) / pixelScale, texels.width / pixelScale,
                      texels.height / pixelScale};
  }
  return complete;
}

}  // namespace Engine
