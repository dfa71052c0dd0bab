#pragma once

#include <glm/vec3.hpp>

#include "game/foundation/scroll/scroll_item_effect.h"

namespace Utils::UI {

// Grows an item as it nears the view's centre, by its scale or, with `useRectValue`, by its
// rectangle's size (and its layout element's sizes, so a layout group makes room).
class ScrollScaleItemHelper : public ScrollItemEffect {
 public:
  glm::vec3 startValue{1.0f};
  glm::vec3 endValue{1.0f};
  float distanceToEndValue = 1.0f;
  bool useRectValue = false;
  glm::vec3 targetValue{1.0f};

 protected:
  void Update() override;
};

}  // namespace Utils::UI
