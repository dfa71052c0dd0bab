/*
 * Fits a screen-space root canvas to the screen, lays out the elements below it and writes their
 * poses, once per LateUpdate or on demand. Nested canvases leave that work to their root, which
 * they find by walking up the hierarchy, and take their sorting order from above unless they
 * override it. Canvases enter the render registry while enabled, and each can list its own
 * graphics, stopping at enabled canvases nested below it.
 */
#include "engine/ui/canvas.h"

#include <string>

#include "engine/core/console.h"
#include "engine/input/screen.h"
#include "engine/render/camera.h"
#include "engine/render/render_registry.h"
#include "engine/scene/scene_functions.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

CanvasCamera CanvasCamera::From(Camera& camera) {
  Ref<Camera> ref(&camera);
  CanvasCamera result;
  result.camera = ref;
  result.screenPointToRay = [ref](Vector2 point) -> std::optional<Ray> {
    auto* live = ref.Get();
    if (live == nullptr) return std::nullopt;
    return live->ScreenPointToRay(Vector3(point, 0.0f));
  };
  result.worldToScreenPoint = [ref](Vector3 world) -> std::optional<Vector2> {
    auto* live = ref.Get();
    if (live == nullptr) return std::nullopt;
    const Vector3 screen = live->WorldToScreenPoint(world);
    // Behind the camera a point has no place on the screen.
    if (screen.z < 0.0f) return std::nullopt;
    return Vector2(screen);
  };
  return result;
}

void Canvas::SetScaleFactor(float scale) {
  // Written as a negated test so that NaN, which fails every comparison, is refused too.
  if (!(scale > 0.0f)) {
    Console::Error("Canvas: scale factor " + std::to_string(scale) + " refused; it must be above 0", this);
    return;
  }
  scaleFactor_ = scale;
  UpdateRootRect();
}

// The search begins at the parent object, because Of starting here would find this canvas itself.
Canvas* Canvas::ParentCanvas() const {
  auto* parent = Transform().Parent();
  return parent == nullptr ? nullptr : Of(parent->GameObject());
}

Canvas* Canvas::Of(const SceneObject& object) {
  for (const SceneObject* current = &object; current != nullptr;) {
    // Walked in place: this runs for every graphic every frame, and a list per level adds up.
    for (std::size_t i = 0; i < current->ComponentCount(); ++i) {
      auto* canvas = ComponentCast<Canvas>(&current->ComponentAt(i));
      if (canvas != nullptr && canvas->Enabled()) return canvas;
    }
    auto* parent = current->Transform().Parent();
    current = parent == nullptr ? nullptr : &parent->GameObject();
  }
  return nullptr;
}

bool Canvas::IsRootCanvas() const { return ParentCanvas() == nullptr; }

const Canvas& Canvas::RootCanvasConst() const {
  const Canvas* root = this;
  while (auto* parent = root->ParentCanvas()) root = parent;
  return *root;
}

Canvas& Canvas::RootCanvas() { return const_cast<Canvas&>(RootCanvasConst()); }

int Canvas::EffectiveSortingOrder() const {
  if (overrideSorting) return sortingOrder;
  auto* parent = ParentCanvas();
  return parent == nullptr ? sortingOrder : parent->EffectiveSortingOrder();
}

RectTransform& Canvas::GetRectTransform() const { return EnsureRectTransform(GameObject()); }

void Canvas::UpdateRootRect() {
  // Nested and world-space canvases keep the rectangle they were given.
  if (!IsRootCanvas() || renderMode == RenderMode::WorldSpace) return;
  auto& rect = GetRectTransform();
  const Vector2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
  // With both anchors on one point, the size delta is the size itself. A 1920 by 1080 screen at
  // scale factor 2 gives 960 by 540 units, which the local scale below brings back to 1920 by 1080
  // pixels.
  rect.SetAnchorMin(Vector2(0.0f));
  rect.SetAnchorMax(Vector2(0.0f));
  rect.SetPivot(Vector2(0.5f));
  rect.SetSizeDelta(screen / scaleFactor_);
  auto& transform = Transform();
  transform.SetLocalScale(Vector3(scaleFactor_, scaleFactor_, 1.0f));
  // The pivot sits at the screen's centre, so the lower-left corner lands on pixel (0, 0).
  transform.SetPosition(Vector3(screen * 0.5f, 0.0f));
  // The quaternion's w comes first here, so this is no rotation.
  transform.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void Canvas::UpdateCanvas() {
  UpdateRootRect();
  auto& rect = GetRectTransform();
  // The order matters: layout divides up the root's size, so the root rectangle comes first, and
  // poses are written only once layout has settled the rectangles.
  LayoutRebuilder::RebuildTree(rect);
  rect.ApplyTree();
}

void Canvas::ForceUpdateCanvases() {
  for (auto* canvas : FindObjectsOfType<Canvas>()) {
    if (canvas->IsActiveAndEnabled() && canvas->IsRootCanvas()) canvas->UpdateCanvas();
  }
}

namespace {
void CollectDrawn(const SceneObject& object, const Canvas& owner, std::vector<Graphic*>& out) {
  if (!object.ActiveInHierarchy()) return;
  // A disabled nested canvas does not stop the walk. Its graphics fall to this owner, in line with
  // Of, which also passes over disabled canvases.
  if (auto* canvas = object.GetComponent<Canvas>(); canvas != nullptr && canvas != &owner && canvas->Enabled()) return;
  for (auto* graphic : object.GetComponents<Graphic>()) {
    if (graphic->IsActiveAndEnabled()) out.push_back(graphic);
  }
  const auto& transform = object.Transform();
  // An object's own graphics come before its children's, and siblings follow in child order, so
  // children draw over their parent and later siblings over earlier ones.
  for (std::size_t i = 0; i < transform.ChildCount(); ++i) CollectDrawn(transform.GetChild(i).GameObject(), owner, out);
}
}  // namespace

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() const {
  std::vector<Graphic*> graphics;
  CollectDrawn(GameObject(), *this, graphics);
  return graphics;
}

void Canvas::Awake() { EnsureRectTransform(GameObject()); }

void Canvas::OnEnable() {
  // Sizes a root right away instead of leaving it at its old size until the first LateUpdate.
  UpdateRootRect();
  auto& registry = RenderRegistry::Current();
  registry.Add(registry.canvases, this);
}

void Canvas::OnDisable() {
  auto& registry = RenderRegistry::Current();
  registry.Remove(registry.canvases, this);
}

void Canvas::LateUpdate() {
  // The root's pass already covers the elements of nested canvases; running it for those as well
  // would lay them out again.
  if (IsRootCanvas()) UpdateCanvas();
}

}  // namespace Engine
