#pragma once

#include <memory>

namespace Engine {

class Texture;
struct TextureImage;

// What a batch of triangles samples: decoded pixels (sprites, raw images), a texture the backend
// keeps (a render texture, a video's target, an image a material names by resource path), or the
// world's glyph atlas (coverage in one channel). Empty samples plain white.
struct TextureSource {
  std::shared_ptr<const TextureImage> image;
  std::shared_ptr<const Texture> texture;
  bool glyphs = false;

  bool IsEmpty() const { return !image && !texture && !glyphs; }
  // Same pixels: batches that agree on this can share a draw.
  friend bool operator==(const TextureSource& a, const TextureSource& b) {
    return a.image == b.image && a.texture == b.texture && a.glyphs == b.glyphs;
  }
};

}  // namespace Engine
