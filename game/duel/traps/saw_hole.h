#pragma once

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/tween/tween.h"
#include "game/duel/traps/trap_base.h"

namespace Engine {
class Collider;
class RefRemap;
class Transform;
}  // namespace Engine

namespace Game::Trap {

// A floor that slides open over saws.
class SawHole : public TrapBase {
 public:
  // Each half moves this far out (left to -x, right to +x).
  static constexpr float kOpenDistance = 10.0f;

  ::Engine::Ref<::Engine::Collider> floorCollider;
  ::Engine::Ref<::Engine::Collider> trapTrigger;
  ::Engine::Ref<::Engine::Transform> leftFloor;
  ::Engine::Ref<::Engine::Transform> rightFloor;
  float floorOpenDuration = 0.2f;

  void Prepare() override;
  void Play() override;
  void Restore() override;

 protected:
  // Records the halves' closed local positions.
  void Awake() override;
  void RemapReferences(const ::Engine::RefRemap& remap) override;

 private:
  glm::vec3 leftClosed_{0.0f};
  glm::vec3 rightClosed_{0.0f};
  ::Engine::Tween leftMove_;
  ::Engine::Tween rightMove_;
};

}  // namespace Game::Trap
