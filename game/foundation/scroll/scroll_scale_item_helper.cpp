/*
 * Each frame blends between the two sizes by the inherited Closeness and writes the result either
 * as scale or as rectangle size.
 */
#include "game/foundation/scroll/scroll_scale_item_helper.h"

#include "engine/math/vector.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"

namespace Utils::UI {

void ScrollScaleItemHelper::Update() {
  if (!scrollRect) return;
  targetValue = Engine::Vectors::Lerp(startValue, endValue, Closeness(distanceToEndValue));
  if (!useRectValue) {
    Transform().SetLocalScale(targetValue);
    return;
  }
  if (auto* rect = GetComponent<Engine::RectTransform>()) rect->SetSizeDelta({targetValue.x, targetValue.y});
  if (auto* layout = GetComponent<Engine::LayoutElement>()) {
    // Minimum and preferred size are set together, so a layout group has no smaller minimum to
    // shrink the item to.
    layout->minWidth = layout->preferredWidth = targetValue.x;
    layout->minHeight = layout->preferredHeight = targetValue.y;
  }
}

}  // namespace Utils::UI
