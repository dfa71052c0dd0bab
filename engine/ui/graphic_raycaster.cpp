#include "engine/ui/graphic_raycaster.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace Engine {

namespace {
// Overlays are drawn after every camera, so they are asked first and win.
constexpr int kOverlayPriority = 1000;

void CollectGraphics(const SceneObject& object, const GraphicRaycaster& owner, bool isRoot,
                     std::vector<Graphic*>& out) {
  if (!object.ActiveInHierarchy()) return;
  if (!isRoot && object.GetComponent<Canvas>() != nullptr) {
    auto* nested = object.GetComponent<GraphicRaycaster>();
    if (nested != nullptr && nested != &owner && nested->IsActiveAndEnabled()) return;
  }
  for (auto* graphic : object.GetComponents<Graphic>()) out.push_back(graphic);
  const auto& transform = object.Transform();
  for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
    CollectGraphics(transform.GetChild(i).GameObject(), owner, false, out);
  }
}
}  // namespace

std::vector<Graphic*> GraphicRaycaster::GraphicsInDrawOrder() const {
  std::vector<Graphic*> graphics;
  CollectGraphics(GameObject(), *this, true, graphics);
  return graphics;
}

int GraphicRaycaster::SortOrderPriority() const {
  auto* canvas = Canvas::Of(GameObject());
  if (canvas != nullptr && canvas->RootCanvas().renderMode == RenderMode::ScreenSpaceOverlay) {
    return kOverlayPriority;
  }
  return 0;
}

int GraphicRaycaster::RenderOrderPriority() const { return SortOrderPriority(); }

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
  auto* canvas = Canvas::Of(GameObject());
  if (canvas == nullptr) return;
  canvas->RootCanvas().UpdateRootRect();
  const Vector2 point = eventData.position;
  auto ray = RectTransformUtility::ScreenPointToRay(*canvas, point);
  if (!ray) return;

  struct Hit {
    Graphic* graphic;
    int depth;
    float distance;
  };
  std::vector<Hit> hits;
  const auto graphics = GraphicsInDrawOrder();
  for (std::size_t i = 0; i < graphics.size(); ++i) {
    auto* graphic = graphics[i];
    if (!graphic->Raycast(point)) continue;
    const auto& transform = graphic->Transform();
    const Vector3 forward = transform.Rotation() * Vector3(0.0f, 0.0f, 1.0f);
    // A graphic turned away from the viewer shows its back, which is not drawn.
    if (ignoreReversedGraphics && glm::dot(forward, ray->direction) <= 0.0f) continue;
    const float distance = glm::dot(forward, transform.Position() - ray->origin) / glm::dot(forward, ray->direction);
    if (distance < 0.0f) continue;
    hits.push_back({graphic, static_cast<int>(i), distance});
  }
  std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.depth > b.depth; });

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
