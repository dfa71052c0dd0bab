/*
 * Each frame sets the item's local rotation from the share of the way it has covered, measured in
 * x and y only; nothing happens while either end is missing.
 */
#include "game/foundation/scroll/scroll_rotation_item_helper.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/math/mathf.h"
#include "engine/math/vector.h"
#include "engine/scene/ref_remap.h"

namespace Utils::UI {

void ScrollRotationItemHelper::Update() {
  auto* start = starPosition.Get();
  auto* end = endPosition.Get();
  if (start == nullptr || end == nullptr) return;
  const glm::vec2 from(start->Position());
  const float travelled = glm::distance(from, glm::vec2(Transform().Position()));
  const float whole = glm::distance(from, glm::vec2(end->Position()));
  // With the ends 200 apart, an item 50 from the start gets 0.25; beyond the end it keeps
  // endValue.
  const float t = Engine::Mathf::Clamp01(travelled / whole);
  Transform().SetLocalEulerAngles(Engine::Vectors::Lerp(startValue, endValue, t));
}

void ScrollRotationItemHelper::RemapReferences(const Engine::RefRemap& remap) {
  remap(starPosition);
  remap(endPosition);
}

}  // namespace Utils::UI
