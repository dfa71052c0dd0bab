#pragma once

#include <glm/vec2.hpp>

#include "engine/scene/transform.h"
#include "engine/ui/scroll_rect.h"

namespace Utils::UI {

class ScrollRectExtensions {
 public:
  // The content position that brings `child` (one of the content's children) to the viewport's
  // origin.
  static glm::vec2 ScrollTowardsChild(const Engine::ScrollRect& scroll, const Engine::Transform& child);
};

}  // namespace Utils::UI
