#pragma once

#include "engine/math/gradient.h"
#include "engine/scene/behaviour.h"

// The scene's ambient light along a tunnel, from the player's car position along the road.
class TunnelAmbientLight : public Engine::Behaviour {
 public:
  Engine::Gradient ambientGradient;
  // The road position that reads the gradient's end.
  float maxZ = 100.0f;

 protected:
  // Only while the gameplay camera is enabled.
  void Update() override;
};
