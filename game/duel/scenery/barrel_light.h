#pragma once

#include <memory>

#include "engine/math/color.h"
#include "engine/math/gradient.h"
#include "engine/scene/behaviour.h"

namespace Engine {
class Material;
}

// A flickering fire light on a barrel: its material's colour drifts between points of a gradient.
class BarrelLight : public Engine::Behaviour {
 public:
  std::shared_ptr<Engine::Material> mat;
  Engine::Gradient color;
  // Seconds per drift.
  float changeStep = 0.5f;

 protected:
  void Awake() override;
  void Update() override;

 private:
  Engine::Color oldColor_;
  Engine::Color newColor_;
  float timer_ = 0.0f;
};
