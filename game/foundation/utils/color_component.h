#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/behaviour.h"

namespace Utils {

// One colour handed on to a group of particle systems as their start colour.
class ColorComponent : public Engine::Behaviour {
 public:
  std::vector<Engine::Ref<Engine::ParticleSystem>> particles;

  const Engine::Color& GetColor() const { return color_; }
  // An unchanged colour touches nothing.
  void SetColor(const Engine::Color& color);

 private:
  Engine::Color color_{0.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace Utils
