#include "engine/ui/layout_rebuilder.h"

#include "engine/ui/layout_interfaces.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

namespace {
bool Runs(const void* object, const Component* component) {
  return object != nullptr && (component == nullptr || component->IsActiveAndEnabled());
}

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
  ForEachActiveChild(rect, [axis](RectTransform& child) { CalculateInputs(child, axis); });
  for (auto* element : rect.GameObject().GetComponents<ILayoutElement>()) {
    if (!Runs(element, dynamic_cast<Component*>(element))) continue;
    if (axis == RectAxis::Horizontal) {
      element->CalculateLayoutInputHorizontal();
    } else {
      element->CalculateLayoutInputVertical();
    }
  }
}

void SetLayout(RectTransform& rect, RectAxis axis) {
  auto controllers = rect.GameObject().GetComponents<ILayoutController>();
  // A fitter sizes the element before a group on it places the children inside that size.
  for (int pass = 0; pass < 2; ++pass) {
    for (auto* controller : controllers) {
      const bool self = dynamic_cast<ILayoutSelfController*>(controller) != nullptr;
      if (self != (pass == 0) || !Runs(controller, dynamic_cast<Component*>(controller))) continue;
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
