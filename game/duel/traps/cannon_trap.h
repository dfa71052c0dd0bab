/*
 * Declares a trap that turns its barrel, puffs smoke and pushes a ball towards the loser's
 * position, with the recoil kept so that a new play can kill it.
 */
#pragma once

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/tween/sequence.h"
#include "game/duel/traps/trap_base.h"

namespace Engine {
class ParticleSystem;
class RefRemap;
class Rigidbody;
class Transform;
}  // namespace Engine

namespace Game::Trap {

// A cannon that recoils and fires its ball at the match's losing car.
class CannonTrap : public TrapBase {
 public:
  static constexpr glm::vec3 kRecoilEuler{0.0f, 0.0f, -50.0f};
  static constexpr float kRecoilDuration = 0.25f;
  static constexpr glm::vec3 kSettleEuler{0.0f, 0.0f, -8.0f};
  static constexpr float kSettleDuration = 1.0f;

  ::Engine::Ref<::Engine::Transform> cannon;
  ::Engine::Ref<::Engine::Transform> ballStartPosition;
  ::Engine::Ref<::Engine::Rigidbody> ball;
  ::Engine::Ref<::Engine::ParticleSystem> smoke;
  // Impulse per unit of distance from the ball's start to the loser; the ball's mass then divides
  // it.
  float forceMultiplier = 100.0f;

  void Play() override;
  void Restore() override;

 protected:
  void Awake() override;
  void RemapReferences(const ::Engine::RefRemap& remap) override;

 private:
  ::Engine::Sequence recoil_;
};

}  // namespace Game::Trap
