#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/scene/behaviour.h"

namespace Engine {
class Material;
}

// Scrolls a material's main texture.
class MaterialOffsetAnimator : public Engine::Behaviour {
 public:
  std::shared_ptr<Engine::Material> mat;
  // Texture units per second.
  glm::vec2 speed{0.0f};

 protected:
  // The offset wraps to (-1, 1), keeping the sign of the running total.
  void Update() override;
};
