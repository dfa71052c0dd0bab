/*
 * Caches the layout of a text and turns it into quads in world space. The setters only mark the
 * layout dirty, and whichever caller asks for it next pays for the rebuild. A rebuild also makes
 * the glyph coordinates stale. FillGlyphs writes them into that same cached layout, so it has to
 * run before WorldQuads, which copies uv as it finds it.
 */
#include "engine/text/text_mesh.h"

#include "engine/render/render_registry.h"
#include "engine/scene/transform.h"
#include "engine/text/shared_font_atlas.h"

namespace Engine {

void TextMesh::OnEnable() {
  auto& registry = RenderRegistry::Current();
  registry.Add(registry.textMeshes, this);
}

void TextMesh::OnDisable() {
  auto& registry = RenderRegistry::Current();
  registry.Remove(registry.textMeshes, this);
}

void TextMesh::FillGlyphs() {
  // Comes first because a rebuild clears glyphsFilled_, which the next test reads.
  MutableLayout();
  if (glyphsFilled_ && glyphsGeneration_ == SharedFontAtlas::Generation()) return;
  SharedFontAtlas::Fill(layout_, 1.0f);
  glyphsFilled_ = true;
  glyphsGeneration_ = SharedFontAtlas::Generation();
}

void TextMesh::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  dirty_ = true;
}

void TextMesh::SetSettings(TextSettings settings) {
  settings_ = std::move(settings);
  dirty_ = true;
}

TextLayoutResult& TextMesh::MutableLayout() {
  if (dirty_) {
    // A copy, so that Settings() still returns the overflow modes and best fit the caller set.
    TextSettings unbounded = settings_;
    unbounded.horizontalOverflow = HorizontalWrapMode::Overflow;
    unbounded.verticalOverflow = VerticalWrapMode::Overflow;
    unbounded.bestFit = false;
    // A rectangle of no size: the anchors then place the text block around the origin.
    layout_ = LayoutText(text_, unbounded, {0, 0});
    dirty_ = false;
    glyphsFilled_ = false;
  }
  return layout_;
}

const TextLayoutResult& TextMesh::Layout() { return MutableLayout(); }

std::vector<TextMesh::WorldQuad> TextMesh::WorldQuads() {
  const TextLayoutResult& layout = Layout();
  std::vector<WorldQuad> quads;
  quads.reserve(layout.characters.size());
  const Engine::Transform& transform = Transform();
  // Size is applied here and not in the layout, so SetCharacterSize needs no rebuild: at 0.1, a
  // corner 20 pixels out lies 2 units out before the transform.
  auto world = [&](float x, float y) { return transform.TransformPoint({x * characterSize_, y * characterSize_, 0}); };
  for (const auto& c : layout.characters) {
    if (!c.visible) continue;
    WorldQuad quad;
    quad.corners[0] = world(c.quad.XMin(), c.quad.YMin());
    quad.corners[1] = world(c.quad.XMin(), c.quad.YMax());
    quad.corners[2] = world(c.quad.XMax(), c.quad.YMax());
    quad.corners[3] = world(c.quad.XMax(), c.quad.YMin());
    std::copy(std::begin(c.colors), std::end(c.colors), std::begin(quad.colors));
    quad.uv = c.uv;
    quad.isSprite = c.isSprite;
    quad.spriteIndex = c.spriteIndex;
    quads.push_back(quad);
  }
  return quads;
}

}  // namespace Engine
