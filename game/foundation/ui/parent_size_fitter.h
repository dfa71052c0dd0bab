#pragma once

#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/ui/own_component.h"

// Keeps its element at a fraction of its parent's size, every frame, keeping its anchors.
class ParentSizeFitter : public ::Engine::Behaviour {
 public:
  ParentSizeFitter() = default;
  ParentSizeFitter(const ParentSizeFitter& other) : Behaviour(other), sizeScale(other.sizeScale) {}

  ::Engine::Vector2 sizeScale{1.0f, 1.0f};

 protected:
  void Update() override;

 private:
  ::Engine::RectTransform* ParentRect();

  Utils::UI::OwnComponent<::Engine::RectTransform> rect_;
  ::Engine::Ref<::Engine::RectTransform> parentRect_;
  // The parent the cached rectangle belongs to: a re-parent is seen by comparing it.
  ::Engine::Ref<::Engine::Transform> parentTransform_;
};
