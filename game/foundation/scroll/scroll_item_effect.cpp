/*
 * Finds the scroll view an item belongs to and measures how near the item is to it. The search
 * runs once, on the first enable, and derived effects set themselves up in Found, which is called
 * only when there is a view.
 */
#include "game/foundation/scroll/scroll_item_effect.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/math/mathf.h"
#include "engine/scene/ref_remap.h"
#include "engine/scene/scene_functions.h"

namespace Utils::UI {

void ScrollItemEffect::OnEnable() {
  if (lookedUp_) return;
  lookedUp_ = true;
  if (!scrollRect) scrollRect = GameObject().GetComponentInParent<Engine::ScrollRect>();
  if (!scrollRect) {
    Engine::Destroy(*this);
    return;
  }
  Found();
}

void ScrollItemEffect::RemapReferences(const Engine::RefRemap& remap) { remap(scrollRect); }

float ScrollItemEffect::Closeness(float distance) const {
  auto* scroll = scrollRect.Get();
  if (scroll == nullptr) return 0.0f;
  const glm::vec2 item(Transform().Position());
  const glm::vec2 centre(scroll->Transform().Position());
  // Gives 1 at the view's position and 0 from `distance` outwards: 1 unit away with a distance of
  // 4 gives 0.75.
  return Engine::Mathf::Clamp01(1.0f - glm::distance(item, centre) / distance);
}

}  // namespace Utils::UI
