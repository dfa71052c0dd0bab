#pragma once

#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"

namespace Engine {
class ParticleSystem;
class RefRemap;
}  // namespace Engine

namespace Game::Car {

// The flame behind a boosting car.
class CarBooster : public ::Engine::Behaviour {
 public:
  ::Engine::Ref<::Engine::ParticleSystem> booster;

  // Starts the effect unless it plays.
  void Play();
  void Stop();
  // Stops and clears it.
  void Restore();

 protected:
  void RemapReferences(const ::Engine::RefRemap& remap) override;
};

}  // namespace Game::Car
