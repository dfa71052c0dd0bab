#include "game/duel/hud/dynamic_ui_element.h"

#include <glm/common.hpp>

#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"

namespace Game::UI {

// A copy is a fresh element: the scene settings, none of the original's cached parts.
DynamicUiElement::DynamicUiElement(const DynamicUiElement& other)
    : NodePoolItem(other),
      clampToScreenEdge(other.clampToScreenEdge),
      screenOffset(other.screenOffset),
      smoothMovement(other.smoothMovement) {}

void DynamicUiElement::Awake() {
  rectTransform_ = GetComponent<::Engine::RectTransform>();
  if (auto* rect = rectTransform_.Get()) rect->SetAnchoredPosition(glm::vec2(0.0f));
  mainCamera_ = ::Engine::Camera::Main();
  isInited_ = true;
}

void DynamicUiElement::UpdatePosition(glm::vec3 world) {
  if (!isInited_) return;
  auto* rect = rectTransform_.Get();
  if (rect == nullptr) return;
  // A camera that went with its scene (or a scene whose camera came later) is looked up again.
  if (!mainCamera_) mainCamera_ = ::Engine::Camera::Main();
  const auto* camera = mainCamera_.Get();
  if (camera == nullptr) return;

  const glm::vec3 viewport = camera->WorldToViewportPoint(world);
  glm::vec2 anchor(viewport.x, viewport.y);
  if (clampToScreenEdge) anchor = glm::clamp(anchor, glm::vec2(screenOffset), glm::vec2(1.0f - screenOffset));
  if (smoothMovement) anchor = glm::mix(rect->AnchorMin(), anchor, kSmoothFactor);
  rect->SetAnchorMin(anchor);
  rect->SetAnchorMax(anchor);
}

void DynamicUiElement::ReturnObjectToPool() { OnReturningToPool.Raise(*this); }

::Engine::RectTransform* DynamicUiElement::Rect() const { return rectTransform_.Get(); }

}  // namespace Game::UI
