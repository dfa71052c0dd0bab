#include "engine/ui/graphic_raycaster.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/clipping.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace Engine {

namespace {
// Overlays are drawn after every camera, so they are asked first and win.
constexpr int kOverlayPriority = 1000;
}  // namespace

int GraphicRaycaster::SortOrderPriority() const {
  auto* canvas = Canvas::Of(GameObject());
  if (canvas != nullptr && canvas->RootCanvas().renderMode == RenderMode::ScreenSpaceOverlay) {
    return kOverlayPriority;
  }
  return 0;
}

int GraphicRaycaster::RenderOrderPriority() const { return SortOrderPriority(); }

namespace {
// What the walk down the canvas tree carries: whether a canvas group above blocks raycasts, and the
// clipping rectangles above. Checking them on the way down costs one visit per object instead of a
// walk up from every graphic.
struct HitWalk {
  const GraphicRaycaster& owner;
  Vector2 point;
  const Ray& ray;
  bool ignoreReversed;
  int depth = 0;
  std::vector<const RectTransform*> clips;
  std::vector<Graphic*> graphics;
  struct Hit {
    Graphic* graphic;
    int depth;
    float distance;
  };
  std::vector<Hit> hits;

  void Visit(const SceneObject& object, bool isRoot, bool blocked) {
    if (!object.ActiveInHierarchy()) return;
    const std::size_t clipCount = clips.size();
    // This object's graphics go on one list shared by the whole walk (they are tested before the
    // walk goes down), so a walk over the canvas allocates nothing per object.
    const std::size_t firstGraphic = graphics.size();
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
      auto& component = object.ComponentAt(i);
      if (auto* graphic = ComponentCast<Graphic>(&component)) {
        graphics.push_back(graphic);
      } else if (auto* group = ComponentCast<CanvasGroup>(&component)) {
        if (!group->Enabled()) continue;
        blocked = group->ignoreParentGroups ? !group->blocksRaycasts : blocked || !group->blocksRaycasts;
      } else if (auto* clipper = ComponentCast<IClipper>(&component)) {
        if (clipper->Clips()) clips.push_back(&clipper->ClipRectTransform());
      } else if (auto* nested = isRoot ? nullptr : ComponentCast<Canvas>(&component); nested != nullptr && !nested->Enabled()) {
        // A switched-off canvas draws nothing below it, so nothing there can be pressed.
        clips.resize(clipCount);
        graphics.resize(firstGraphic);
        return;
      } else if (!isRoot && ComponentCast<GraphicRaycaster>(&component) != nullptr && &component != &owner &&
                 object.GetComponent<Canvas>() != nullptr) {
        // A nested canvas with its own raycaster answers for itself, and not at all while that
        // raycaster is switched off (a hidden window turns its raycaster off to take no presses).
        clips.resize(clipCount);
        graphics.resize(firstGraphic);
        return;
      }
    }
    for (std::size_t i = firstGraphic; i < graphics.size(); ++i) Test(*graphics[i], blocked);
    graphics.resize(firstGraphic);
    const auto& transform = object.Transform();
    for (std::size_t i = 0; i < transform.ChildCount(); ++i) Visit(transform.GetChild(i).GameObject(), false, blocked);
    clips.resize(clipCount);
  }

  void Test(Graphic& graphic, bool blocked) {
    const int graphicDepth = depth++;
    if (blocked || !graphic.raycastTarget || !graphic.IsActiveAndEnabled()) return;
    if (!RectTransformUtility::RectangleContainsScreenPoint(graphic.GetRectTransform(), point, true)) return;
    for (const auto* clip : clips) {
      if (!RectTransformUtility::RectangleContainsScreenPoint(*clip, point, true)) return;
    }
    const auto& transform = graphic.Transform();
    const Vector3 forward = transform.Rotation() * Vector3(0.0f, 0.0f, 1.0f);
    // A graphic turned away from the viewer shows its back, which is not drawn.
    if (ignoreReversed && glm::dot(forward, ray.direction) <= 0.0f) return;
    const float facing = glm::dot(forward, ray.direction);
    const float distance = facing == 0.0f ? 0.0f : glm::dot(forward, transform.Position() - ray.origin) / facing;
    if (distance < 0.0f) return;
    hits.push_back({&graphic, graphicDepth, distance});
  }
};
}  // namespace

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
  // A switched-off canvas draws nothing, so its raycaster has nothing to hit.
  if (auto* own = GameObject().GetComponent<Canvas>(); own != nullptr && !own->Enabled()) return;
  auto* canvas = Canvas::Of(GameObject());
  if (canvas == nullptr) return;
  auto& root = canvas->RootCanvas();
  root.UpdateRootRect();
  // One pass over what this raycaster can hit brings its poses up to date for the tests below. Not
  // the root's whole tree: every window's raycaster would walk every other window too.
  if (auto* own = GameObject().GetComponent<RectTransform>()) {
    own->ApplyActiveTree();
  } else {
    root.GetRectTransform().ApplyActiveTree();
  }
  const Vector2 point = eventData.position;
  auto ray = RectTransformUtility::ScreenPointToRay(*canvas, point);
  if (!ray) return;

  HitWalk walk{*this, point, *ray, ignoreReversedGraphics};
  walk.Visit(GameObject(), true, !CanvasGroup::AllowsRaycasts(GameObject()));
  auto& hits = walk.hits;
  std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.depth > b.depth; });

  for (const auto& hit : hits) {
    RaycastResult result;
    result.gameObject = &hit.graphic->GameObject();
    result.module = this;
    result.distance = hit.distance;
    result.index = static_cast<int>(results.size());
    result.depth = hit.depth;
    auto* own = Canvas::Of(hit.graphic->GameObject());
    result.sortingLayer = own->sortingLayerID;
    result.sortingOrder = own->EffectiveSortingOrder();
    result.worldPosition = ray->origin + ray->direction * hit.distance;
    result.screenPosition = point;
    results.push_back(result);
  }
}

}  // namespace Engine
