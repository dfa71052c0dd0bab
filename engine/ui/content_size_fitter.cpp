/*
 * Sets an element's size one axis at a time from what its layout reports, leaving an unconstrained
 * axis alone.
 */
#include "engine/ui/content_size_fitter.h"

#include "engine/ui/layout_utility.h"

namespace Engine {

void ContentSizeFitter::Fit(int axis) {
  const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
  if (mode == FitMode::Unconstrained) return;
  auto& rect = EnsureRectTransform(GameObject());
  // The cast relies on RectAxis numbering horizontal 0 and vertical 1.
  const auto rectAxis = static_cast<RectAxis>(axis);
  const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, rectAxis)
                                              : LayoutUtility::GetPreferredSize(rect, rectAxis);
  rect.SetSizeWithCurrentAnchors(rectAxis, size);
}

}  // namespace Engine
