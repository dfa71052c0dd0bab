#include "engine/ui/text.h"

#include <algorithm>

#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_atlas.h"

namespace Engine {

namespace {
// Tall enough that nothing is cut when the text is measured rather than drawn.
constexpr float kUnboundedHeight = 1e6f;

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
  asset->sprites = atlas.Sprites();
  return asset;
}

Text::Text() { color = settings_.color; }

TextSettings Text::Effective() const {
  TextSettings settings = settings_;
  settings.color = color;
  return settings;
}

const TextLayoutResult& Text::LayoutFor(Vector2 size, bool measure, Key& key, TextLayoutResult& result) const {
  TextSettings settings = Effective();
  if (measure) settings.verticalOverflow = VerticalWrapMode::Overflow;
  bool& valid = measure ? hasPreferred_ : hasLayout_;
  if (!valid || key.text != text_ || key.size != size || !SameSettings(key.settings, settings)) {
    key = {text_, settings, size};
    result = LayoutText(text_, settings, size);
    valid = true;
  }
  return result;
}

const TextLayoutResult& Text::Layout() const {
  return LayoutFor(GetRectTransform().Rect().Size(), false, key_, layout_);
}

float Text::PreferredWidth() const {
  return LayoutFor({GetRectTransform().Rect().width, kUnboundedHeight}, true, preferredKey_, preferredLayout_).preferredSize.x;
}

float Text::PreferredHeight() const {
  const auto& measured = LayoutFor({GetRectTransform().Rect().width, kUnboundedHeight}, true, preferredKey_, preferredLayout_);
  // The layout measures the text's own lines; wrapping adds lines of the same height.
  const int ownLines = 1 + static_cast<int>(std::count(measured.visibleText.begin(), measured.visibleText.end(), '\n'));
  const int lines = std::max(measured.lineCount, ownLines);
  return measured.preferredSize.y * static_cast<float>(lines) / static_cast<float>(ownLines);
}

void Text::OnPopulateMesh(UiMesh& mesh) const {
  const auto& layout = Layout();
  for (const auto& character : layout.characters) {
    if (!character.visible) continue;
    Rect uv = character.uv;
    if (character.isSprite) {
      if (!spriteAsset || character.spriteIndex < 0 ||
          character.spriteIndex >= static_cast<int>(spriteAsset->sprites.size())) {
        continue;
      }
      uv = spriteAsset->sprites[static_cast<std::size_t>(character.spriteIndex)]->UvRect();
    }
    const Rect& q = character.quad;
    const UiVertex corners[4] = {
        {{q.XMin(), q.YMin(), 0}, character.colors[0], {uv.XMin(), uv.YMin()}},
        {{q.XMin(), q.YMax(), 0}, character.colors[1], {uv.XMin(), uv.YMax()}},
        {{q.XMax(), q.YMax(), 0}, character.colors[2], {uv.XMax(), uv.YMax()}},
        {{q.XMax(), q.YMin(), 0}, character.colors[3], {uv.XMax(), uv.YMin()}},
    };
    mesh.AddQuad(corners);
  }
}

}  // namespace Engine
