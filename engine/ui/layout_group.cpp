/*
 * Gathers the children a layout group arranges, stores the sizes a derived group computes for each
 * axis, and turns padding and alignment into the insets at which children are placed.
 */
#include "engine/ui/layout_group.h"

#include "engine/ui/layout_utility.h"

namespace Engine {

void LayoutGroup::CalculateLayoutInputHorizontal() {
  // Rebuilt on each call, so a derived group must run this before it reads RectChildren.
  rectChildren_.clear();
  const auto& transform = Transform();
  for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
    auto& child = transform.GetChild(i).GameObject();
    if (!child.ActiveInHierarchy()) continue;
    auto* rect = child.GetComponent<RectTransform>();
    if (rect == nullptr || LayoutUtility::IgnoresLayout(*rect)) continue;
    rectChildren_.push_back(rect);
  }
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
  totalMin_[axis] = min;
  totalPreferred_[axis] = preferred;
  totalFlexible_[axis] = flexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
  // Relies on the enum running in rows of three: value 5 gives 1 across and 0.5 down.
  const int anchor = static_cast<int>(childAlignment);
  return axis == 0 ? static_cast<float>(anchor % 3) * 0.5f : static_cast<float>(anchor / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
  const float required = requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
  const float available = Rect().Rect().Size()[axis];
  // With width 100, padding of 10 on both sides and children needing 50, the surplus is 30, so
  // centred children start at 10 + 15 = 25.
  const float surplus = available - required;
  return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position, float size) {
  child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectEdge::Left : RectEdge::Top, position, size);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position) {
  SetChildAlongAxis(child, axis, position, child.SizeDelta()[axis]);
}

}  // namespace Engine
