/*
 * Lays text out inside an element's rectangle and turns the visible characters into quads. Two
 * layouts are cached side by side, one for drawing and one for measuring, each with its own key
 * and valid flag. A new drawing layout raises a version number, which tells the glyph filling when
 * to run again and, through the mesh description, tells the graphic when its quads are out of
 * date. Code that reads the drawing layout's glyph coordinates has to call FillGlyphs first.
 * Texture slots follow the order SpriteTextures gives, so the texture list and the quads must both
 * be built from it.
 */
#include "engine/ui/text.h"

#include <algorithm>

#include "engine/text/shared_font_atlas.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_atlas.h"

namespace Engine {

namespace {
// Tall enough that nothing is cut when the text is measured rather than drawn.
constexpr float kUnboundedHeight = 1e6f;

// Decides whether a cached layout can be kept. A setting that affects the layout must be compared
// here, or changing it would go on returning the old layout. Floats are compared exactly, so the
// smallest change counts.
bool SameSettings(const TextSettings& a, const TextSettings& b) {
  return a.fontName == b.fontName && a.fontSize == b.fontSize && a.color == b.color && a.richText == b.richText &&
         a.alignment == b.alignment && a.horizontalOverflow == b.horizontalOverflow &&
         a.verticalOverflow == b.verticalOverflow && a.lineSpacing == b.lineSpacing && a.bestFit == b.bestFit &&
         a.bestFitMinSize == b.bestFitMinSize && a.bestFitMaxSize == b.bestFitMaxSize && a.spriteScale == b.spriteScale;
}
}  // namespace

std::shared_ptr<const TextSpriteAsset> TextSpriteAsset::FromAtlas(const SpriteAtlas& atlas) {
  auto asset = std::make_shared<TextSpriteAsset>();
  asset->name = atlas.Name();
  // The tints stay empty, so TintOf gives white for every index and the sprites keep their own
  // colours.
  asset->sprites = atlas.Sprites();
  return asset;
}

Color TextSpriteAsset::TintOf(int index) const {
  if (index < 0 || index >= static_cast<int>(tints.size())) return Color::White();
  return tints[static_cast<std::size_t>(index)];
}

// Effective overwrites the settings' colour with the graphic's, so the graphic has to start from
// the settings' default.
Text::Text() { color = settings_.color; }

TextSettings Text::Effective() const {
  TextSettings settings = settings_;
  // With the colour inside the settings, a colour change shows up as a key mismatch in LayoutFor.
  settings.color = color;
  return settings;
}

// Lays out again only when the text, size or settings differ from the key. The key and result
// passed in must be the pair that belongs to the flag chosen by `measure`. The reference points
// into the cache, so a later call with other inputs changes what it shows.
const TextLayoutResult& Text::LayoutFor(Vector2 size, bool measure, Key& key, TextLayoutResult& result) const {
  TextSettings settings = Effective();
  if (measure) settings.verticalOverflow = VerticalWrapMode::Overflow;
  bool& valid = measure ? hasPreferred_ : hasLayout_;
  if (!valid || key.text != text_ || key.size != size || !SameSettings(key.settings, settings)) {
    key = {text_, settings, size};
    result = LayoutText(text_, settings, size);
    valid = true;
    // Measuring leaves the version alone, otherwise asking for a preferred size would refill the
    // glyphs and rebuild the mesh.
    if (!measure) ++layoutVersion_;
  }
  return result;
}

const TextLayoutResult& Text::Layout() const {
  return LayoutFor(GetRectTransform().Rect().Size(), false, key_, layout_);
}

float Text::PreferredWidth() const {
  // Same size and cache as PreferredHeight, so asking for both costs one layout.
  return LayoutFor({GetRectTransform().Rect().width, kUnboundedHeight}, true, preferredKey_, preferredLayout_).preferredSize.x;
}

// Scales the measured height by the number of lines after wrapping. For "a\nb", ownLines is 2; if
// wrapping makes 3 lines and the measured height is 40, the result is 40 * 3 / 2 = 60. ownLines is
// at least 1, so empty text does not divide by zero.
float Text::PreferredHeight() const {
  const auto& measured = LayoutFor({GetRectTransform().Rect().width, kUnboundedHeight}, true, preferredKey_, preferredLayout_);
  // The layout measures the text's own lines; wrapping adds lines of the same height.
  const int ownLines = 1 + static_cast<int>(std::count(measured.visibleText.begin(), measured.visibleText.end(), '\n'));
  const int lines = std::max(measured.lineCount, ownLines);
  return measured.preferredSize.y * static_cast<float>(lines) / static_cast<float>(ownLines);
}

float Text::GlyphScale() const {
  auto* canvas = GetCanvas();
  if (canvas == nullptr || !canvas->IsScreenSpace()) return 1.0f;
  return canvas->RootCanvas().ScaleFactor();
}

void Text::FillGlyphs() const {
  // Brings layout_ and layoutVersion_ up to date before they are compared and filled.
  Layout();
  const float scale = GlyphScale();
  const auto generation = SharedFontAtlas::Generation();
  if (glyphsLayoutVersion_ == layoutVersion_ && glyphsGeneration_ == generation && glyphsScale_ == scale) return;
  SharedFontAtlas::Fill(layout_, scale);
  glyphsLayoutVersion_ = layoutVersion_;
  // Read again after filling, so a generation that moved meanwhile does not force another fill on
  // the next call.
  glyphsGeneration_ = SharedFontAtlas::Generation();
  glyphsScale_ = scale;
}

// Lists each texture once, in order of first use, skipping null sprites. Sprites on textures A, B,
// A give {A, B}, which become slots 1 and 2.
std::vector<std::shared_ptr<const TextureImage>> Text::SpriteTextures() const {
  std::vector<std::shared_ptr<const TextureImage>> textures;
  if (!spriteAsset) return textures;
  for (const auto& sprite : spriteAsset->sprites) {
    if (sprite && std::find(textures.begin(), textures.end(), sprite->texture) == textures.end()) {
      textures.push_back(sprite->texture);
    }
  }
  return textures;
}

std::vector<TextureSource> Text::TextureSources() const {
  std::vector<TextureSource> sources{TextureSource{nullptr, nullptr, true}};
  for (auto& texture : SpriteTextures()) sources.push_back(TextureSource{std::move(texture), nullptr, false});
  return sources;
}

bool Text::DescribeMesh(MeshInputs& inputs) const {
  // The layout is made again whenever the text, its settings, the colour or the rectangle's size
  // change, and the glyphs are filled again for a new layout, atlas or scale: their counters say
  // whether anything the quads come from moved.
  FillGlyphs();
  inputs.Add(layoutVersion_);
  inputs.Add(glyphsLayoutVersion_);
  inputs.Add(glyphsGeneration_);
  inputs.Add(glyphsScale_);
  // The asset's address alone would miss a sprite whose rectangle or texture changed, so those are
  // recorded for each sprite too.
  inputs.Add(spriteAsset.get());
  if (spriteAsset) {
    for (const auto& sprite : spriteAsset->sprites) {
      inputs.Add(sprite.get());
      if (sprite) {
        inputs.Add(sprite->UvRect());
        inputs.Add(sprite->texture.get());
      }
    }
  }
  return true;
}

void Text::OnPopulateMesh(UiMesh& mesh) const {
  FillGlyphs();
  const auto& layout = layout_;
  const auto spriteTextures = SpriteTextures();
  for (const auto& character : layout.characters) {
    if (!character.visible) continue;
    Rect uv = character.uv;
    std::uint8_t slot = 0;
    // Glyph coordinates run down the atlas (its rows are top first); sprite coordinates run up.
    bool rowsDown = true;
    Color tint = Color::White();
    if (character.isSprite) {
      // The text may name a sprite the list does not have; that character gets no quad.
      if (!spriteAsset || character.spriteIndex < 0 ||
          character.spriteIndex >= static_cast<int>(spriteAsset->sprites.size())) {
        continue;
      }
      const auto& sprite = spriteAsset->sprites[static_cast<std::size_t>(character.spriteIndex)];
      if (!sprite) continue;
      uv = sprite->UvRect();
      rowsDown = false;
      tint = spriteAsset->TintOf(character.spriteIndex);
      const auto found = std::find(spriteTextures.begin(), spriteTextures.end(), sprite->texture);
      // Slot 0 is the glyph atlas, so the first sprite texture is slot 1. The cap keeps index 255
      // from becoming 256, which would wrap to 0 in a byte.
      slot = static_cast<std::uint8_t>(std::min<std::ptrdiff_t>(1 + (found - spriteTextures.begin()), 255));
    }
    // In the glyph atlas a larger v lies lower in the picture, so the quad's bottom takes YMax;
    // for sprites it takes YMin.
    const float bottom = rowsDown ? uv.YMax() : uv.YMin();
    const float top = rowsDown ? uv.YMin() : uv.YMax();
    const Rect& q = character.quad;
    // The corner order has to match both the character's four colours and what AddQuad expects.
    const UiVertex corners[4] = {
        {{q.XMin(), q.YMin(), 0}, character.colors[0] * tint, {uv.XMin(), bottom}, slot},
        {{q.XMin(), q.YMax(), 0}, character.colors[1] * tint, {uv.XMin(), top}, slot},
        {{q.XMax(), q.YMax(), 0}, character.colors[2] * tint, {uv.XMax(), top}, slot},
        {{q.XMax(), q.YMin(), 0}, character.colors[3] * tint, {uv.XMax(), bottom}, slot},
    };
    mesh.AddQuad(corners);
  }
}

}  // namespace Engine
