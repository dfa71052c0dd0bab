/*
 * Answers what size an element asks for on an axis by reducing the answers of the layout elements
 * on its object to one number. The size queries share that reduction and differ in the getter they
 * pass to it; the preferred size is also raised to the minimum.
 */
#include "engine/ui/layout_utility.h"

#include <algorithm>
#include <limits>

#include "engine/ui/layout_interfaces.h"

namespace Engine::LayoutUtility {

namespace {
bool Counts(const ILayoutElement& element) {
  auto* component = dynamic_cast<const Component*>(&element);
  // An element that is not a Component has no enabled state to check, so it counts.
  return component == nullptr || component->IsActiveAndEnabled();
}

template <typename Getter>
float Property(const RectTransform& rect, Getter get, float fallback) {
  float value = fallback;
  int bestPriority = std::numeric_limits<int>::min();
  for (auto* element : rect.GameObject().GetComponents<ILayoutElement>()) {
    if (!Counts(*element)) continue;
    const float candidate = get(*element);
    // A negative answer is dropped before its priority is read, so it cannot hide the answer of a
    // lower-priority element.
    if (candidate < 0.0f) continue;
    const int priority = element->LayoutPriority();
    // The highest priority wins and a tie goes to the larger value: 50 at priority 1, 80 at 0 and
    // 60 at 1 give 60.
    if (priority > bestPriority) {
      value = candidate;
      bestPriority = priority;
    } else if (priority == bestPriority && candidate > value) {
      value = candidate;
    }
  }
  return value;
}
}  // namespace

float GetMinSize(const RectTransform& rect, RectAxis axis) {
  if (axis == RectAxis::Horizontal) return Property(rect, [](const ILayoutElement& e) { return e.MinWidth(); }, 0.0f);
  return Property(rect, [](const ILayoutElement& e) { return e.MinHeight(); }, 0.0f);
}

float GetPreferredSize(const RectTransform& rect, RectAxis axis) {
  const float preferred =
      axis == RectAxis::Horizontal ? Property(rect, [](const ILayoutElement& e) { return e.PreferredWidth(); }, 0.0f)
                                   : Property(rect, [](const ILayoutElement& e) { return e.PreferredHeight(); }, 0.0f);
  return std::max(GetMinSize(rect, axis), preferred);
}

float GetFlexibleSize(const RectTransform& rect, RectAxis axis) {
  if (axis == RectAxis::Horizontal) {
    return Property(rect, [](const ILayoutElement& e) { return e.FlexibleWidth(); }, 0.0f);
  }
  return Property(rect, [](const ILayoutElement& e) { return e.FlexibleHeight(); }, 0.0f);
}

bool IgnoresLayout(const RectTransform& rect) {
  for (auto* ignorer : rect.GameObject().GetComponents<ILayoutIgnorer>()) {
    auto* component = dynamic_cast<const Component*>(ignorer);
    if ((component == nullptr || component->IsActiveAndEnabled()) && ignorer->IgnoreLayout()) return true;
  }
  return false;
}

}  // namespace Engine::LayoutUtility
