#include "engine/ui/canvas_batcher.h"

#include <algorithm>
#include <array>
#include <tuple>

#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/text/text_mesh.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/clipping.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"
#include "engine/ui/text.h"

namespace Engine {

namespace {

using Stencil = RenderFrame::UiBatch::Stencil;

bool SameState(const RenderFrame::UiBatch& batch, Stencil stencil, int depth, bool writeColor, const TextureSource& texture,
               const std::optional<Rect>& clip) {
  return batch.stencil == stencil && batch.stencilDepth == depth && batch.writeColor == writeColor &&
         batch.texture == texture && batch.clip == clip;
}

// Adds one triangle's indices, extending the last batch when it has the same state and ends where
// the indices end (so draw order is kept), else opening a new one.
void AddTriangle(RenderFrame::CanvasDraw& draw, const std::uint32_t (&corners)[3], Stencil stencil, int depth,
                 bool writeColor, const TextureSource& texture, const std::optional<Rect>& clip) {
  const auto end = static_cast<std::uint32_t>(draw.indices.size());
  if (draw.batches.empty() || !SameState(draw.batches.back(), stencil, depth, writeColor, texture, clip) ||
      draw.batches.back().firstIndex + draw.batches.back().indexCount != end) {
    RenderFrame::UiBatch batch;
    batch.stencil = stencil;
    batch.stencilDepth = depth;
    batch.writeColor = writeColor;
    batch.texture = texture;
    batch.clip = clip;
    batch.firstIndex = end;
    draw.batches.push_back(std::move(batch));
  }
  draw.indices.insert(draw.indices.end(), std::begin(corners), std::end(corners));
  draw.batches.back().indexCount += 3;
}

const Mask* ActiveMask(const SceneObject& object) {
  for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
    const auto* mask = ComponentCast<Mask>(&object.ComponentAt(i));
    if (mask != nullptr && mask->MaskEnabled()) return mask;
  }
  return nullptr;
}

// The nested canvas that takes the object out of its parent's draw, if any.
const Canvas* SortingCanvas(const SceneObject& object, const Canvas& owner) {
  // Walked in place, as below: this runs for every object of every canvas every frame.
  for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
    const auto* canvas = ComponentCast<Canvas>(&object.ComponentAt(i));
    if (canvas == nullptr || canvas == &owner || !canvas->Enabled()) continue;
    return canvas->overrideSorting ? canvas : nullptr;
  }
  return nullptr;
}

// The canvas groups' alpha and the clip rectangle of an object equal its parent's unless the object
// carries a group, a clipper or a canvas of its own, so the walk hands them down and asks again only
// there (the same walks up the hierarchy, with the same results, run once per such object instead
// of once per graphic).
struct Inherited {
  float alpha = 1.0f;
  std::optional<Rect> clip;
};

bool ChangesWhatIsInherited(const SceneObject& object) {
  for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
    const auto* component = &object.ComponentAt(i);
    if (ComponentCast<CanvasGroup>(component) != nullptr || ComponentCast<IClipper>(component) != nullptr ||
        ComponentCast<Canvas>(component) != nullptr) {
      return true;
    }
  }
  return false;
}

void AppendWith(RenderFrame::CanvasDraw& draw, const Graphic& graphic, Stencil stencil, int stencilDepth,
                bool writeColor, const Inherited& inherited);

void Walk(const SceneObject& object, const Canvas& owner, RenderFrame::CanvasDraw& draw, int depth,
          std::vector<const Canvas*>& separate, const Inherited* parent) {
  if (!object.ActiveInHierarchy()) return;
  if (const auto* own = SortingCanvas(object, owner)) {
    separate.push_back(own);
    return;
  }
  Inherited here;
  if (parent == nullptr || ChangesWhatIsInherited(object)) {
    here.alpha = CanvasGroup::EffectiveAlpha(object);
    here.clip = Clipping::ClipRect(object);
  } else {
    here = *parent;
  }
  // At most a few graphics per object; kept on the stack, this walk runs over every object of every
  // canvas every frame.
  std::array<const Graphic*, 8> few{};
  std::vector<const Graphic*> more;
  std::size_t count = 0;
  for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
    const auto* graphic = ComponentCast<Graphic>(&object.ComponentAt(i));
    if (graphic == nullptr || !graphic->IsActiveAndEnabled()) continue;
    if (count < few.size()) {
      few[count] = graphic;
    } else {
      more.push_back(graphic);
    }
    ++count;
  }
  auto graphicAt = [&](std::size_t i) { return i < few.size() ? few[i] : more[i - few.size()]; };
  const Mask* mask = ActiveMask(object);
  for (std::size_t i = 0; i < count; ++i) {
    if (mask != nullptr) {
      AppendWith(draw, *graphicAt(i), Stencil::Push, depth, mask->showMaskGraphic, here);
    } else {
      AppendWith(draw, *graphicAt(i), Stencil::Test, depth, true, here);
    }
  }
  const int childDepth = mask != nullptr ? depth + 1 : depth;
  const auto& transform = object.Transform();
  for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
    Walk(transform.GetChild(i).GameObject(), owner, draw, childDepth, separate, &here);
  }
  if (mask != nullptr) {
    for (std::size_t i = count; i-- > 0;) AppendWith(draw, *graphicAt(i), Stencil::Pop, depth, false, here);
  }
}

RenderFrame::CanvasDraw BuildOne(const Canvas& canvas, const CanvasBatcher::ViewOfCamera& viewOfCamera,
                                 std::vector<const Canvas*>& separate) {
  auto& root = const_cast<Canvas&>(canvas).RootCanvas();
  RenderFrame::CanvasDraw draw;
  switch (root.renderMode) {
    case RenderMode::WorldSpace: draw.space = CanvasSpace::World; break;
    case RenderMode::ScreenSpaceCamera:
      // Without a camera that draws this frame the canvas shows as an overlay, as it is laid out.
      if (const auto* camera = root.worldCamera.camera.Get(); camera != nullptr && viewOfCamera) {
        draw.view = viewOfCamera(*camera);
      }
      draw.space = draw.view >= 0 ? CanvasSpace::Camera : CanvasSpace::Overlay;
      break;
    case RenderMode::ScreenSpaceOverlay: draw.space = CanvasSpace::Overlay; break;
  }
  draw.sortingLayer = canvas.sortingLayerID;
  draw.sortingOrder = canvas.EffectiveSortingOrder();
  draw.layer = canvas.GameObject().Layer();
  draw.worldToCanvas = root.Transform().WorldToLocalMatrix();
  draw.center = canvas.Transform().Position();
  Walk(canvas.GameObject(), canvas, draw, 0, separate, nullptr);
  return draw;
}

int SpaceRank(CanvasSpace space) {
  switch (space) {
    case CanvasSpace::World: return 0;
    case CanvasSpace::Camera: return 1;
    case CanvasSpace::Overlay: return 2;
  }
  return 2;
}

void AppendWith(RenderFrame::CanvasDraw& draw, const Graphic& graphic, Stencil stencil, int stencilDepth,
                bool writeColor, const Inherited& inherited) {
  // Masks draw their graphic into the stencil whatever it looks like; ordinary graphics that are
  // invisible or clipped to nothing cost nothing.
  const auto& clip = inherited.clip;
  if (stencil == Stencil::Test) {
    if (inherited.alpha <= 0.0f) return;
    if (clip && (clip->width <= 0.0f || clip->height <= 0.0f)) return;
  }
  // The mesh is read where the graphic keeps it rather than copied out with the rest of its
  // renderer data.
  const UiMesh& mesh = graphic.CurrentMesh();
  std::vector<TextureSource> textures = graphic.TextureSources();
  if (textures.empty()) textures.emplace_back();
  const glm::mat4 toWorld = graphic.Transform().LocalToWorldMatrix();
  Color tint = graphic.RendererColor();
  tint.a *= inherited.alpha;
  const auto base = static_cast<std::uint32_t>(draw.vertices.size());
  const auto count = static_cast<std::uint32_t>(mesh.vertices.size());
  draw.vertices.reserve(draw.vertices.size() + count);
  for (const auto& vertex : mesh.vertices) {
    draw.vertices.push_back({glm::vec3(toWorld * glm::vec4(vertex.position, 1.0f)), vertex.color * tint, vertex.uv});
  }
  const auto& indices = mesh.indices;
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    // Vertex data pushed by an effect may not match its indices; such a triangle is left out.
    if (indices[i] >= count || indices[i + 1] >= count || indices[i + 2] >= count) continue;
    const std::size_t slot = mesh.vertices[indices[i]].texture;
    const TextureSource& texture = slot < textures.size() ? textures[slot] : textures.front();
    const std::uint32_t corners[3] = {base + indices[i], base + indices[i + 1], base + indices[i + 2]};
    AddTriangle(draw, corners, stencil, stencilDepth, writeColor, texture, clip);
  }
}

}  // namespace

void CanvasBatcher::AppendGraphic(RenderFrame::CanvasDraw& draw, const Graphic& graphic, Stencil stencil,
                                  int stencilDepth, bool writeColor) {
  Inherited inherited;
  inherited.alpha = CanvasGroup::EffectiveAlpha(graphic.GameObject());
  inherited.clip = Clipping::ClipRect(graphic.GameObject());
  AppendWith(draw, graphic, stencil, stencilDepth, writeColor, inherited);
}

std::vector<RenderFrame::CanvasDraw> CanvasBatcher::Build(std::span<Canvas* const> roots,
                                                           const ViewOfCamera& viewOfCamera) {
  std::vector<RenderFrame::CanvasDraw> draws;
  for (const Canvas* root : roots) {
    if (root == nullptr || !root->IsActiveAndEnabled() || !root->IsRootCanvas()) continue;
    std::vector<const Canvas*> pending{root};
    for (std::size_t i = 0; i < pending.size(); ++i) {
      std::vector<const Canvas*> separate;
      draws.push_back(BuildOne(*pending[i], viewOfCamera, separate));
      pending.insert(pending.end(), separate.begin(), separate.end());
    }
  }
  std::stable_sort(draws.begin(), draws.end(), [](const auto& a, const auto& b) {
    const int rankA = SpaceRank(a.space), rankB = SpaceRank(b.space);
    if (rankA != rankB) return rankA < rankB;
    if (a.space == CanvasSpace::World) return false;
    return std::tie(a.view, a.sortingLayer, a.sortingOrder) < std::tie(b.view, b.sortingLayer, b.sortingOrder);
  });
  return draws;
}

RenderFrame::CanvasDraw CanvasBatcher::BuildTextMesh(TextMesh& text) {
  RenderFrame::CanvasDraw draw;
  draw.space = CanvasSpace::World;
  draw.layer = text.GameObject().Layer();
  draw.center = text.Transform().Position();
  text.FillGlyphs();
  const auto& asset = text.spriteAsset;
  for (const auto& quad : text.WorldQuads()) {
    TextureSource texture{nullptr, nullptr, true};
    Rect uv = quad.uv;
    bool rowsDown = true;
    Color tint = Color::White();
    if (quad.isSprite) {
      if (!asset || quad.spriteIndex < 0 || quad.spriteIndex >= static_cast<int>(asset->sprites.size())) continue;
      const auto& sprite = asset->sprites[static_cast<std::size_t>(quad.spriteIndex)];
      if (!sprite) continue;
      texture = TextureSource{sprite->texture, nullptr, false};
      uv = sprite->UvRect();
      rowsDown = false;
      tint = asset->TintOf(quad.spriteIndex);
    }
    const float bottom = rowsDown ? uv.YMax() : uv.YMin();
    const float top = rowsDown ? uv.YMin() : uv.YMax();
    const glm::vec2 uvs[4] = {{uv.XMin(), bottom}, {uv.XMin(), top}, {uv.XMax(), top}, {uv.XMax(), bottom}};
    const auto base = static_cast<std::uint32_t>(draw.vertices.size());
    for (int corner = 0; corner < 4; ++corner) draw.vertices.push_back({quad.corners[corner], quad.colors[corner] * tint, uvs[corner]});
    const std::uint32_t first[3] = {base, base + 1, base + 2};
    const std::uint32_t second[3] = {base + 2, base + 3, base};
    AddTriangle(draw, first, Stencil::Test, 0, true, texture, std::nullopt);
    AddTriangle(draw, second, Stencil::Test, 0, true, texture, std::nullopt);
  }
  return draw;
}

}  // namespace Engine
