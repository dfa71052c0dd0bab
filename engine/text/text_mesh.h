#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/text/text_layout.h"

namespace Engine {

struct TextSpriteAsset;

// Text standing in the world. It has no rectangle: the alignment anchors the text block at the
// object's origin (UpperLeft hangs it below and to the right of it, MiddleCenter centres it), and
// nothing wraps or is cut off. One pixel of the layout is `characterSize` world units along the
// object's x and y axes. It is drawn among the scene's transparent objects, its glyphs from the
// world's glyph atlas and its inline sprites from `spriteAsset`.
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
  std::shared_ptr<const TextSpriteAsset> spriteAsset;

  // Laid out again only after the text or the settings changed.
  const TextLayoutResult& Layout();
  // Mutable for a FontAtlas to fill in texture coordinates.
  TextLayoutResult& MutableLayout();
  // The visible characters as quads in world space, through the object's transform.
  std::vector<WorldQuad> WorldQuads();
  // Fills the glyph coordinates from the world's atlas when the layout or the atlas changed.
  void FillGlyphs();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::string text_;
  TextSettings settings_;
  float characterSize_ = 0.1f;
  TextLayoutResult layout_;
  bool dirty_ = true;
  bool glyphsFilled_ = false;
  std::uint64_t glyphsGeneration_ = 0;
};

}  // namespace Engine
