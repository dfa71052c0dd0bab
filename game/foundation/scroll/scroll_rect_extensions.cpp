/*
 * Adds the child's local position to the viewport's, or to the scroll view's own without a
 * viewport, and negates it: (0, 10) and (200, -50) give (-200, 40).
 */
#include "game/foundation/scroll/scroll_rect_extensions.h"

#include "engine/ui/rect_transform.h"

namespace Utils::UI {

glm::vec2 ScrollRectExtensions::ScrollTowardsChild(const Engine::ScrollRect& scroll, const Engine::Transform& child) {
  const auto* view = scroll.viewport.Get();
  const glm::vec3 viewport = view != nullptr ? view->Transform().LocalPosition() : scroll.Transform().LocalPosition();
  const glm::vec3 sum = viewport + child.LocalPosition();
  return {-sum.x, -sum.y};
}

}  // namespace Utils::UI
