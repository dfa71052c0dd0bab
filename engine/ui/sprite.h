#pragma once

#include <memory>
#include <string>

#include "engine/math/rect.h"
#include "engine/math/vector.h"
#include "engine/ui/texture_image.h"

namespace Engine {

// A region of a texture drawn as one picture, with the pivot it is placed by and the borders that
// stay unscaled when it is drawn sliced.
struct Sprite {
  std::string name;
  std::shared_ptr<const TextureImage> texture;
  Rect rect;                     // texture pixels, origin bottom left
  Vector2 pivot{0.5f, 0.5f};     // fraction of the rect
  Vector4 border{0.0f};          // pixels: left, bottom, right, top
  float pixelsPerUnit = 100.0f;

  // The rect in texture coordinates (0..1); the whole texture when there is no texture.
  Rect UvRect() const;
  bool HasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }

  // A whole image file under resources/ as one sprite; null (logged) when it cannot be read.
  static std::shared_ptr<const Sprite> Load(std::string_view path);
};

}  // namespace Engine
