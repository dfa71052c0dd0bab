/*
 * Lays children out in a row or a column with one pair of methods for both, told apart by the axis
 * and isVertical. CalcAlongAxis sums up what the children ask for on an axis and stores the
 * totals; SetChildrenAlongAxis reads those totals back to share out the real size. The calculation
 * for an axis therefore has to run before its placement, and both take child sizes from
 * GetChildSizes so that they agree.
 */
#include "engine/ui/horizontal_or_vertical_layout_group.h"

#include <algorithm>

#include "engine/math/mathf.h"
#include "engine/ui/layout_utility.h"

namespace Engine {

// A child whose size is not controlled reports its size delta as both minimum and preferred, so it
// neither shrinks nor grows. Forced expansion still raises its flexible size to at least 1, which
// widens its cell but not the child.
HorizontalOrVerticalLayoutGroup::ChildSizes HorizontalOrVerticalLayoutGroup::GetChildSizes(
    const RectTransform& child, int axis, bool controlSize, bool forceExpand) const {
  ChildSizes sizes{};
  if (!controlSize) {
    sizes.min = child.SizeDelta()[axis];
    sizes.preferred = sizes.min;
    sizes.flexible = 0.0f;
  } else {
    const auto rectAxis = static_cast<RectAxis>(axis);
    sizes.min = LayoutUtility::GetMinSize(child, rectAxis);
    sizes.preferred = LayoutUtility::GetPreferredSize(child, rectAxis);
    sizes.flexible = LayoutUtility::GetFlexibleSize(child, rectAxis);
  }
  if (forceExpand) sizes.flexible = std::max(sizes.flexible, 1.0f);
  return sizes;
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  const float combinedPadding = static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
  const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
  const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float totalMin = combinedPadding;
  float totalPreferred = combinedPadding;
  float totalFlexible = 0.0f;
  // True when the axis runs across the row or column: the vertical axis of a row, or the
  // horizontal axis of a column. There the largest child decides; along the line the sizes add up.
  const bool alongOtherAxis = isVertical != (axis == 1);
  const auto& children = RectChildren();
  for (auto* child : children) {
    const auto sizes = GetChildSizes(*child, axis, controlSize, forceExpand);
    if (alongOtherAxis) {
      totalMin = std::max(sizes.min + combinedPadding, totalMin);
      totalPreferred = std::max(sizes.preferred + combinedPadding, totalPreferred);
      totalFlexible = std::max(sizes.flexible, totalFlexible);
    } else {
      totalMin += sizes.min + spacing;
      totalPreferred += sizes.preferred + spacing;
      totalFlexible += sizes.flexible;
    }
  }
  // The loop adds a spacing after every child, so the last one is taken off. Minimums 40 and 60
  // with spacing 10 and padding 20 give 130.
  if (!alongOtherAxis && !children.empty()) {
    totalMin -= spacing;
    totalPreferred -= spacing;
  }
  totalPreferred = std::max(totalMin, totalPreferred);
  SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  const float size = Rect().Rect().Size()[axis];
  const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
  const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  const float alignmentOnAxis = GetAlignmentOnAxis(axis);
  const float combinedPadding = static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
  const bool alongOtherAxis = isVertical != (axis == 1);
  const auto& children = RectChildren();

  if (alongOtherAxis) {
    const float innerSize = size - combinedPadding;
    for (auto* child : children) {
      const auto sizes = GetChildSizes(*child, axis, controlSize, forceExpand);
      // A flexible child fills the inner size, others stop at their preferred size, and none goes
      // below its minimum. With size 200 and padding 20, a child of minimum 50 and preferred 100
      // gets 100, or 180 if flexible. The inner max keeps the clamp's bounds in order.
      const float required = std::clamp(innerSize, sizes.min, std::max(sizes.min, sizes.flexible > 0.0f ? size : sizes.preferred));
      const float start = GetStartOffset(axis, required);
      if (controlSize) {
        SetChildAlongAxis(*child, axis, start, required);
      } else {
        const float offsetInCell = (required - child->SizeDelta()[axis]) * alignmentOnAxis;
        SetChildAlongAxis(*child, axis, start + offsetInCell);
      }
    }
    return;
  }

  float position = static_cast<float>(axis == 0 ? padding.left : padding.top);
  float flexibleMultiplier = 0.0f;
  const float surplus = size - TotalPreferred(axis);
  if (surplus > 0.0f) {
    // With nothing flexible, the surplus moves the whole block by the alignment. Otherwise it is
    // shared by weight: a surplus of 60 over weights 1 and 2 gives 20 and 40.
    if (TotalFlexible(axis) == 0.0f) {
      position = GetStartOffset(axis, TotalPreferred(axis) - combinedPadding);
    } else if (TotalFlexible(axis) > 0.0f) {
      flexibleMultiplier = surplus / TotalFlexible(axis);
    }
  }
  float minMaxLerp = 0.0f;
  // Equal totals would divide by zero. Between them the children grow in step: minimum 100,
  // preferred 200 and size 150 give 0.5. Below the minimum the factor stays 0 and the children
  // overflow.
  if (TotalMin(axis) != TotalPreferred(axis)) {
    minMaxLerp = std::clamp((size - TotalMin(axis)) / (TotalPreferred(axis) - TotalMin(axis)), 0.0f, 1.0f);
  }
  for (auto* child : children) {
    const auto sizes = GetChildSizes(*child, axis, controlSize, forceExpand);
    float childSize = sizes.min + (sizes.preferred - sizes.min) * minMaxLerp;
    childSize += sizes.flexible * flexibleMultiplier;
    if (controlSize) {
      SetChildAlongAxis(*child, axis, position, childSize);
    } else {
      // The child keeps its own size and is aligned inside its cell; the position still moves on
      // by the whole cell.
      const float offsetInCell = (childSize - child->SizeDelta()[axis]) * alignmentOnAxis;
      SetChildAlongAxis(*child, axis, position + offsetInCell);
    }
    position += childSize + spacing;
  }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, false);
}

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, true);
}

}  // namespace Engine
