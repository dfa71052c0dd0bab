#pragma once

#include "engine/core/ref.h"
#include "engine/ui/canvas_group.h"
#include "game/foundation/scroll/scroll_item_effect.h"

namespace Utils::UI {

// Fades an item in as it nears the view's centre: `endValue` at the centre, `startValue` from
// `distanceToEndValue` outwards.
class ScrollFadeItemHelper : public ScrollItemEffect {
 public:
  float startValue = 0.0f;
  float endValue = 1.0f;
  float distanceToEndValue = 1.0f;

 protected:
  void Found() override;
  void Update() override;

 private:
  Engine::Ref<Engine::CanvasGroup> group_;
};

}  // namespace Utils::UI
