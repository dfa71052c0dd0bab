/*
 * Lays out a branch of the element tree in two full rounds, one for each axis. A round first
 * gathers sizes from the leaves up to the root, then applies layout from the root down, so a
 * controller works from child inputs that are already computed and a child sees what its parent
 * has already set. Inactive objects are passed over with everything below them, and disabled
 * components are skipped.
 */
#include "engine/ui/layout_rebuilder.h"

#include "engine/ui/layout_interfaces.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

namespace {
// A child without a RectTransform is left out together with its subtree, even when elements sit
// further down.
template <typename F>
void ForEachActiveChild(const RectTransform& rect, F&& f) {
  const auto& transform = rect.Transform();
  for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
    auto& child = transform.GetChild(i).GameObject();
    if (!child.ActiveInHierarchy()) continue;
    if (auto* childRect = child.GetComponent<RectTransform>()) f(*childRect);
  }
}

void CalculateInputs(RectTransform& rect, RectAxis axis) {
  // Recursing before this object's own components run is what makes the gathering bottom-up.
  ForEachActiveChild(rect, [axis](RectTransform& child) { CalculateInputs(child, axis); });
  // The components are walked in place and asked for the interface through the per-type cast: this
  // runs for every element of a canvas every frame.
  const SceneObject& object = rect.GameObject();
  for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
    Component& component = object.ComponentAt(i);
    auto* element = ComponentCast<ILayoutElement>(&component);
    if (element == nullptr || !component.IsActiveAndEnabled()) continue;
    if (axis == RectAxis::Horizontal) {
      element->CalculateLayoutInputHorizontal();
    } else {
      element->CalculateLayoutInputVertical();
    }
  }
}

void SetLayout(RectTransform& rect, RectAxis axis) {
  const SceneObject& object = rect.GameObject();
  // A fitter sizes the element before a group on it places the children inside that size.
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
      Component& component = object.ComponentAt(i);
      auto* controller = ComponentCast<ILayoutController>(&component);
      if (controller == nullptr) continue;
      // Pass 0 takes the self controllers and pass 1 the rest, so the order of the components on
      // the object does not matter between the two kinds.
      const bool self = ComponentCast<ILayoutSelfController>(&component) != nullptr;
      if (self != (pass == 0) || !component.IsActiveAndEnabled()) continue;
      if (axis == RectAxis::Horizontal) {
        controller->SetLayoutHorizontal();
      } else {
        controller->SetLayoutVertical();
      }
    }
  }
  ForEachActiveChild(rect, [axis](RectTransform& child) { SetLayout(child, axis); });
}
}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) { RebuildTree(root); }

void LayoutRebuilder::RebuildTree(RectTransform& root) {
  if (!root.GameObject().ActiveInHierarchy()) return;
  CalculateInputs(root, RectAxis::Horizontal);
  SetLayout(root, RectAxis::Horizontal);
  CalculateInputs(root, RectAxis::Vertical);
  SetLayout(root, RectAxis::Vertical);
}

}  // namespace Engine
