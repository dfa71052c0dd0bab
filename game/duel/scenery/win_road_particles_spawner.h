#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"

namespace Engine {
class Transform;
}

namespace Game::Level {
class LevelConfig;
}

class WinRoadParticles;

// Lays celebratory particle triggers along the road from the finish line of the level's last
// opponent, each dropped onto the ground below it.
class WinRoadParticlesSpawner : public Engine::Behaviour {
 public:
  // Each trigger is cast down from this far above its spot, at most kRayLength.
  static constexpr float kRayLift = 20.0f;
  static constexpr float kRayLength = 300.0f;

  Engine::Ref<Engine::Transform> winParticlesContainer;
  // Local position of the first trigger, and the step between triggers.
  glm::vec3 startPos{0.0f};
  glm::vec3 gap{0.0f, 0.0f, 10.0f};
  // A layer mask.
  int GroundLayer = 1;

  // Lays the triggers out for that level; with none, the container is switched off.
  void ConfigChanged(Game::Level::LevelConfig* config);

 protected:
  // Collects the triggers, follows the level's ConfigChanged and lays out for the current level.
  void Awake() override;

 private:
  std::vector<Engine::Ref<WinRoadParticles>> particles_;
  Engine::Connection configChanged_;
};
