#pragma once

#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/text/text_layout.h"

namespace Engine {

// Text standing in the world. It has no rectangle: the alignment anchors the text block at the
// object's origin (UpperLeft hangs it below and to the right of it, MiddleCenter centres it), and
// nothing wraps or is cut off. One pixel of the layout is `characterSize` world units along the
// object's x and y axes.
class TextMesh : public Component {
 public:
  struct WorldQuad {
    Vector3 corners[4];  // bottom-left, top-left, top-right, bottom-right
    Color colors[4];
    Rect uv;
    bool isSprite = false;
    int spriteIndex = -1;
  };

  TextMesh() = default;
  TextMesh(const TextMesh&) = default;

  const std::string& Text() const { return text_; }
  void SetText(std::string text);
  const TextSettings& Settings() const { return settings_; }
  void SetSettings(TextSettings settings);
  float CharacterSize() const { return characterSize_; }
  void SetCharacterSize(float size) { characterSize_ = size; }

  // Laid out again only after the text or the settings changed.
  const TextLayoutResult& Layout();
  // Mutable for a FontAtlas to fill in texture coordinates.
  TextLayoutResult& MutableLayout();
  // The visible characters as quads in world space, through the object's transform.
  std::vector<WorldQuad> WorldQuads();

 private:
  std::string text_;
  TextSettings settings_;
  float characterSize_ = 0.1f;
  TextLayoutResult layout_;
  bool dirty_ = true;
};

}  // namespace Engine
