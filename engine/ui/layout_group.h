#pragma once

#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/text/text_layout.h"
#include "engine/ui/layout_interfaces.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

struct RectOffset {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;

  int Horizontal() const { return left + right; }
  int Vertical() const { return top + bottom; }
};

// Places the active children of its element that do not ignore layout, and reports the size the
// arrangement needs.
class LayoutGroup : public Behaviour, public ILayoutElement, public ILayoutController {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  void CalculateLayoutInputHorizontal() override;
  float MinWidth() const override { return totalMin_[0]; }
  float PreferredWidth() const override { return totalPreferred_[0]; }
  float FlexibleWidth() const override { return totalFlexible_[0]; }
  float MinHeight() const override { return totalMin_[1]; }
  float PreferredHeight() const override { return totalPreferred_[1]; }
  float FlexibleHeight() const override { return totalFlexible_[1]; }

 protected:
  LayoutGroup() = default;
  LayoutGroup(const LayoutGroup& other) = default;

  RectTransform& Rect() const { return EnsureRectTransform(GameObject()); }
  const std::vector<RectTransform*>& RectChildren() const { return rectChildren_; }
  float TotalMin(int axis) const { return totalMin_[axis]; }
  float TotalPreferred(int axis) const { return totalPreferred_[axis]; }
  float TotalFlexible(int axis) const { return totalFlexible_[axis]; }
  void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
  // 0, 0.5 or 1: where the children sit along the axis when they leave room.
  float GetAlignmentOnAxis(int axis) const;
  // The inset of the first child along the axis when the children need this much room.
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
  // Axis 0 measures from the left edge, axis 1 from the top.
  static void SetChildAlongAxis(RectTransform& child, int axis, float position, float size);
  static void SetChildAlongAxis(RectTransform& child, int axis, float position);

 private:
  std::vector<RectTransform*> rectChildren_;
  float totalMin_[2] = {0, 0};
  float totalPreferred_[2] = {0, 0};
  float totalFlexible_[2] = {0, 0};
};

}  // namespace Engine
