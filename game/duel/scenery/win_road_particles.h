#pragma once

#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"

namespace Engine {
class Collider;
class ParticleSystem;
}  // namespace Engine

// One celebratory trigger on the winner's road: the player's car passing through it plays its
// sound, a light haptic and its particles, once per restore of the level.
class WinRoadParticles : public Engine::Behaviour {
 public:
  // The player's car body layer.
  int PlayerLayer = 20;
  std::string soundEffect;
  bool triggered = false;

  // Re-arms the trigger (the level restored).
  void InstanceOnRestored();

 protected:
  // Collects its active particle systems and follows the level's Restored.
  void Awake() override;
  void OnTriggerEnter(Engine::Collider& other) override;

 private:
  std::vector<Engine::Ref<Engine::ParticleSystem>> particles_;
  Engine::Connection restored_;
};
