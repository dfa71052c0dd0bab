/*
 * Converts a sprite's pixel rectangle to texture coordinates and wraps a whole image as a single
 * sprite.
 */
#include "engine/ui/sprite.h"

namespace Engine {

Rect Sprite::UvRect() const {
  if (!texture || texture->width <= 0 || texture->height <= 0) return {0, 0, 1, 1};
  const float w = static_cast<float>(texture->width);
  const float h = static_cast<float>(texture->height);
  return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

std::shared_ptr<const Sprite> Sprite::Load(std::string_view path) {
  auto texture = TextureImage::Load(path);
  if (!texture) return nullptr;
  auto sprite = std::make_shared<Sprite>();
  // The file name keeps its extension. Without a slash, npos + 1 wraps to 0 and the whole path is
  // the name.
  sprite->name = std::string(path.substr(path.find_last_of('/') + 1));
  sprite->rect = {0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
  // Moved last, since the lines above still read the texture's size.
  sprite->texture = std::move(texture);
  return sprite;
}

}  // namespace Engine
