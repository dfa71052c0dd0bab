#include "game/duel/hud/ui_placement.h"

#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"

namespace Game::UI {

glm::vec2 AnchoredPositionAt(::Engine::RectTransform& rect, glm::vec3 world) {
  rect.ApplyUpwards();
  auto& transform = rect.Transform();
  const auto* parent = transform.Parent();
  const glm::vec3 target = parent != nullptr ? parent->InverseTransformPoint(world) : world;
  // The anchored position moves the local position one for one.
  const glm::vec3 now = transform.LocalPosition();
  return rect.AnchoredPosition() + glm::vec2(target.x - now.x, target.y - now.y);
}

}  // namespace Game::UI
