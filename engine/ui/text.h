#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/text/text_layout.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_interfaces.h"
#include "engine/ui/sprite.h"

namespace Engine {

class SpriteAtlas;

// The pictures a text shows for "<sprite=N>": sprite N of the list, its pixels multiplied by tint N.
// A sprite keeps its own colours (tint white, also past the end of the tints); a sheet of white
// shapes meant to be coloured by what shows them gets its colours here, as an image's would.
struct TextSpriteAsset {
  std::string name;
  std::vector<std::shared_ptr<const Sprite>> sprites;
  std::vector<Color> tints;

  Color TintOf(int index) const;

  // The atlas's sprites in its order.
  static std::shared_ptr<const TextSpriteAsset> FromAtlas(const SpriteAtlas& atlas);
};

// Text laid out in the element's rectangle. The layout is kept until the text, its settings, the
// colour or the rectangle's size change. The graphic's `color` is the text's base colour (the
// settings' own colour is not read); rich-text colours replace it per character.
//
// Glyphs are drawn from the world's shared glyph atlas, rasterised at the canvas's scale so that
// they land on whole screen pixels; inline sprites from the sprite asset's textures.
class Text : public Graphic, public ILayoutElement {
 public:
  Text();

  const std::string& GetText() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  TextSettings& Settings() { return settings_; }
  const TextSettings& Settings() const { return settings_; }
  std::shared_ptr<const TextSpriteAsset> spriteAsset;

  const TextLayoutResult& Layout() const;
  // The laid-out characters: per-character quads and vertex colours.
  std::span<const LaidOutCharacter> Characters() const { return Layout().characters; }

  // The unwrapped width of the longest line.
  float PreferredWidth() const override;
  // The height of the text wrapped at the rectangle's current width.
  float PreferredHeight() const override;
  float MinWidth() const override { return 0.0f; }
  float MinHeight() const override { return 0.0f; }

  // Slot 0 the glyph atlas, then each texture of the sprite asset in the order its sprites name them.
  std::vector<TextureSource> TextureSources() const override;

 protected:
  void OnPopulateMesh(UiMesh& mesh) const override;
  bool DescribeMesh(MeshInputs& inputs) const override;

 private:
  struct Key {
    std::string text;
    TextSettings settings;
    Vector2 size{0.0f};
  };
  const TextLayoutResult& LayoutFor(Vector2 size, bool wrapOnly, Key& key, TextLayoutResult& result) const;
  TextSettings Effective() const;
  // Screen pixels per layout unit: the root canvas's scale for screen-space canvases, else 1.
  float GlyphScale() const;
  void FillGlyphs() const;
  std::vector<std::shared_ptr<const TextureImage>> SpriteTextures() const;

  std::string text_;
  TextSettings settings_;
  mutable Key key_;
  mutable TextLayoutResult layout_;
  mutable bool hasLayout_ = false;
  mutable std::uint64_t layoutVersion_ = 0;
  // The layout version, atlas generation and scale the glyph coordinates were filled for.
  mutable std::uint64_t glyphsLayoutVersion_ = 0;
  mutable std::uint64_t glyphsGeneration_ = ~std::uint64_t{0};
  mutable float glyphsScale_ = 0.0f;
  mutable Key preferredKey_;
  mutable TextLayoutResult preferredLayout_;
  mutable bool hasPreferred_ = false;
};

}  // namespace Engine
