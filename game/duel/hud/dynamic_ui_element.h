#pragma once

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "game/foundation/pools/node_pool_item.h"

namespace Engine {
class Camera;
class RectTransform;
}  // namespace Engine

namespace Game::UI {

// A pooled screen element pinned to a world position through the main camera.
class DynamicUiElement : public ::Utils::NodePoolItem {
 public:
  // With smoothMovement each pin moves this share of the way.
  static constexpr float kSmoothFactor = 0.1f;

  bool clampToScreenEdge = false;
  float screenOffset = 0.05f;
  bool smoothMovement = false;

  DynamicUiElement() = default;
  DynamicUiElement(const DynamicUiElement& other);

  // Both anchors at the point's viewport position (clamped to the screen edge and smoothed when
  // asked); nothing before the element's creation.
  void UpdatePosition(glm::vec3 world);
  // Only announces the return: no reparenting, no reset.
  void ReturnObjectToPool() override;
  using ::Utils::NodePoolItem::ReturnObjectToPool;

  bool IsInited() const { return isInited_; }
  ::Engine::RectTransform* Rect() const;

 protected:
  // Caches its rectangle, zeroes its anchored offset, takes the main camera.
  void Awake() override;

 private:
  ::Engine::Ref<::Engine::Camera> mainCamera_;
  ::Engine::Ref<::Engine::RectTransform> rectTransform_;
  bool isInited_ = false;
};

}  // namespace Game::UI
