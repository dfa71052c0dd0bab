#include "game/foundation/scroll/scroll_fade_item_helper.h"

#include "engine/math/mathf.h"

namespace Utils::UI {

void ScrollFadeItemHelper::Found() {
  auto* group = GetComponent<Engine::CanvasGroup>();
  if (group == nullptr) {
    group = &GameObject().AddComponent<Engine::CanvasGroup>();
    // An added group is for the look only; the item's own hit-testing stays as it was.
    group->blocksRaycasts = false;
  }
  group_ = group;
}

void ScrollFadeItemHelper::Update() {
  if (auto* group = group_.Get()) group->alpha = Engine::Mathf::Lerp(startValue, endValue, Closeness(distanceToEndValue));
}

}  // namespace Utils::UI
