#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"

namespace Engine {
class Collider;
class RefRemap;
}  // namespace Engine

namespace Game::Obstacles {

class Obstacle;

// Obstacles that fall together: a car body entering the group's trigger releases them all.
class ObstacleGroup : public ::Engine::Behaviour {
 public:
  // The car body's collision layer.
  static constexpr int kCarBodyLayer = 20;

  bool isBroken = false;

  // Not broken, every obstacle kinematic again.
  void Restore();
  const std::vector<::Engine::Ref<Obstacle>>& Obstacles() const { return obstacles_; }

 protected:
  // Collects the obstacles among its children.
  void Awake() override;
  void OnTriggerEnter(::Engine::Collider& other) override;
  void RemapReferences(const ::Engine::RefRemap& remap) override;

 private:
  std::vector<::Engine::Ref<Obstacle>> obstacles_;
};

}  // namespace Game::Obstacles
