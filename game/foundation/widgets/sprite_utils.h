#pragma once

#include <memory>

#include "engine/ui/sprite.h"
#include "engine/ui/texture_image.h"

// Sprite helpers for code that needs a sprite's picture as a texture of its own.
class SpriteUtils {
 public:
  // The sprite's own texture when its rectangle spans the texture's width; otherwise a new texture
  // of the rectangle's size holding those pixels. Null when the sprite has no texture.
  static std::shared_ptr<const Engine::TextureImage> textureFromSprite(const Engine::Sprite& sprite);
};
