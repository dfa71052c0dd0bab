#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/math/color.h"

namespace Engine {

// One live particle. Position and velocity are in the system's simulation space: world
// coordinates, or the emitter's local coordinates when it simulates in local space.
struct Particle {
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};
  float remainingLifetime = 0.0f;
  float startLifetime = 0.0f;
  float startSize = 1.0f;
  Color startColor = Color::White();
  float rotation = 0.0f;  // degrees about the view axis
  std::uint32_t randomSeed = 0;
  int sheetRow = 0;  // the texture-sheet row it shows when rows are picked at random

  // 0 at birth, 1 at death.
  float NormalizedAge() const {
    return startLifetime > 0.0f ? 1.0f - remainingLifetime / startLifetime : 1.0f;
  }
};

}  // namespace Engine
