#include "engine/text/font_atlas.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// Empty texels around each glyph keep bilinear filtering from bleeding in the neighbours.
constexpr int kPadding = 1;
}  // namespace

FontAtlas::FontAtlas(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0) {}

void FontAtlas::Clear() {
  std::fill(pixels_.begin(), pixels_.end(), 0);
  entries_.clear();
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  ++version_;
}

const FontAtlas::Entry* FontAtlas::Place(const Font& font, const LaidOutCharacter& character) {
  int style = (character.synthetic.bold ? 1 : 0) | (character.synthetic.italic ? 2 : 0);
  Key key{font.File().string(), character.glyphIndex, static_cast<int>(std::lround(character.fontSize * 64)), style};
  if (auto it = entries_.find(key); it != entries_.end()) return &it->second;
  auto bitmap = font.Rasterize(character.glyphIndex, character.fontSize, character.synthetic);
  if (!bitmap) return nullptr;
  int w = bitmap->width + 2 * kPadding;
  int h = bitmap->height + 2 * kPadding;
  if (w > width_ || h > height_) return nullptr;
  // Shelf packing: glyphs of a text are of few heights, so rows fill well enough.
  if (shelfX_ + w > width_) {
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
  return &entries_.emplace(key, entry).first->second;
}

bool FontAtlas::Add(TextLayoutResult& layout) {
  bool complete = true;
  for (auto& character : layout.characters) {
    if (character.isSprite || character.fontIndex < 0 || !character.visible) continue;
    const Entry* entry = Place(layout.fonts[static_cast<size_t>(character.fontIndex)], character);
    if (entry == nullptr) {
      character.uv = {};
      complete = false;
      continue;
    }
    const Rect& texels = entry->pixels;
    character.uv = {texels.x / width_, texels.y / height_, texels.width / width_, texels.height / height_};
    float x = std::round(character.origin.x) + static_cast<float>(entry->left);
    float top = std::round(character.origin.y) + static_cast<float>(entry->top);
    character.quad = {x, top - texels.height, texels.width, texels.height};
  }
  return complete;
}

}  // namespace Engine
