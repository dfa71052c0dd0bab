#pragma once

#include <glm/vec3.hpp>

#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/transform.h"

namespace Utils::UI {

// Turns an item from `startValue` to `endValue` (Euler degrees) as it travels from `starPosition`
// towards `endPosition`.
class ScrollRotationItemHelper : public Engine::Behaviour {
 public:
  Engine::Ref<Engine::Transform> starPosition;
  Engine::Ref<Engine::Transform> endPosition;
  glm::vec3 startValue{0.0f};
  glm::vec3 endValue{0.0f};

 protected:
  void Update() override;
  void RemapReferences(const Engine::RefRemap& remap) override;
};

}  // namespace Utils::UI
