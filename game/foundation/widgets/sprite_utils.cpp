/*
 * Gives a sprite's picture as a texture, either by sharing the source image when the widths match
 * or by copying the rectangle pixel by pixel, four values to a pixel.
 */
#include "game/foundation/widgets/sprite_utils.h"

#include <algorithm>
#include <cstddef>

std::shared_ptr<const Engine::TextureImage> SpriteUtils::textureFromSprite(const Engine::Sprite& sprite) {
  const auto& source = sprite.texture;
  if (!source) return nullptr;
  if (sprite.rect.width == static_cast<float>(source->width)) return source;
  auto copy = std::make_shared<Engine::TextureImage>();
  copy->name = source->name;
  // Fractions are dropped and a negative size becomes 0, which keeps the buffer size below from
  // going negative.
  copy->width = std::max(0, static_cast<int>(sprite.rect.width));
  copy->height = std::max(0, static_cast<int>(sprite.rect.height));
  const int left = static_cast<int>(sprite.rect.x);
  const int bottom = static_cast<int>(sprite.rect.y);
  copy->pixels.assign(static_cast<std::size_t>(copy->width) * copy->height * 4, 0);
  // Rows are bottom first in both, so the rectangle copies row by row; pixels outside the source
  // (a rectangle that overhangs it) stay clear.
  for (int y = 0; y < copy->height; ++y) {
    const int sy = bottom + y;
    if (sy < 0 || sy >= source->height) continue;
    for (int x = 0; x < copy->width; ++x) {
      const int sx = left + x;
      if (sx < 0 || sx >= source->width) continue;
      // Index of the pixel's first value: in a source 8 wide, sx 3 and sy 2 give (2 * 8 + 3) * 4 =
      // 76. Widening to size_t comes before the multiplication, so large images do not overflow
      // int.
      const auto from = (static_cast<std::size_t>(sy) * source->width + sx) * 4;
      const auto to = (static_cast<std::size_t>(y) * copy->width + x) * 4;
      std::copy_n(source->pixels.begin() + static_cast<std::ptrdiff_t>(from), 4,
                  copy->pixels.begin() + static_cast<std::ptrdiff_t>(to));
    }
  }
  return copy;
}
