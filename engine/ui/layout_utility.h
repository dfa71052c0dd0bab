#pragma once

#include "engine/ui/rect_transform.h"

namespace Engine {

// The sizes an element asks the layout for, from the layout elements on its object (see
// ILayoutElement for how several are combined).
namespace LayoutUtility {
float GetMinSize(const RectTransform& rect, RectAxis axis);
// Never below the minimum.
float GetPreferredSize(const RectTransform& rect, RectAxis axis);
float GetFlexibleSize(const RectTransform& rect, RectAxis axis);
// Whether a layout group should leave the element alone.
bool IgnoresLayout(const RectTransform& rect);
}  // namespace LayoutUtility

}  // namespace Engine
