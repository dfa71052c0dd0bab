/*
 * Applies the active clippers on an object and its ancestors, either to test one screen point or
 * to build one rectangle. Both use the same upward walk, which a visitor ends by returning false:
 * the point test stops at the first refusal, while the rectangle needs them all.
 */
#include "engine/ui/clipping.h"

#include <algorithm>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace Engine::Clipping {

namespace {
template <typename F>
void ForEachClipper(const SceneObject& object, F&& visit) {
  // Clippers on the object itself count too: a mask clips its own children, and its own graphic is
  // inside its rectangle anyway.
  for (const SceneObject* current = &object; current != nullptr;) {
    for (std::size_t i = 0; i < current->ComponentCount(); ++i) {
      auto* clipper = ComponentCast<IClipper>(&current->ComponentAt(i));
      if (clipper != nullptr && clipper->Clips() && !visit(*clipper)) return;
    }
    auto* parent = current->Transform().Parent();
    current = parent == nullptr ? nullptr : &parent->GameObject();
  }
}
}  // namespace

bool AllowsScreenPoint(const SceneObject& object, Vector2 screenPoint, bool posesCurrent) {
  bool allowed = true;
  ForEachClipper(object, [&](const IClipper& clipper) {
    allowed = RectTransformUtility::RectangleContainsScreenPoint(clipper.ClipRectTransform(), screenPoint, posesCurrent);
    return allowed;
  });
  return allowed;
}

std::optional<Rect> ClipRect(const SceneObject& object) {
  auto* canvas = Canvas::Of(object);
  if (canvas == nullptr) return std::nullopt;
  const auto& rootTransform = canvas->RootCanvas().Transform();
  std::optional<Rect> result;
  ForEachClipper(object, [&](const IClipper& clipper) {
    // Starts inverted so that the first corner sets both bounds. A clipper rotated against the
    // root canvas yields the box around its corners.
    Vector2 low(1e30f), high(-1e30f);
    for (const auto& corner : clipper.ClipRectTransform().GetWorldCorners()) {
      const Vector2 local(rootTransform.InverseTransformPoint(corner));
      low = glm::min(low, local);
      high = glm::max(high, local);
    }
    if (result) {
      low = glm::max(low, result->Min());
      // Raising high to at least low keeps disjoint clippers from giving a negative size: 0..10
      // against 20..30 becomes 20..20, which stays empty through further clippers.
      high = glm::max(glm::min(high, result->Max()), low);
    }
    result = Rect::MinMaxRect(low.x, low.y, high.x, high.y);
    return true;
  });
  return result;
}

}  // namespace Engine::Clipping
