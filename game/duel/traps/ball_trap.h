/*
 * Declares a trap that splits its action in two: Play starts the ball's move, and the explosion
 * waits for the move to complete.
 */
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "game/duel/traps/trap_base.h"

namespace Engine {
class Collider;
class ParticleSystem;
class RefRemap;
class Rigidbody;
}  // namespace Engine

namespace Game::Trap {

// A ball rolls down onto the trap's spot and explodes there.
class BallTrap : public TrapBase {
 public:
  // Relative to the ball's parent: 10 along x and 15 up. Restore applies it but Play does not, so
  // the first roll starts wherever the ball was placed.
  static constexpr glm::vec3 kBallRestLocalPosition{10.0f, 15.0f, 0.0f};

  ::Engine::Ref<::Engine::Rigidbody> ball;
  // Asset data.
  float duration = 1.0f;
  ::Engine::Ease ease = ::Engine::Ease::InQuad;
  ::Engine::Ref<::Engine::ParticleSystem> explosionParticles;
  ::Engine::Ref<::Engine::Collider> explosionCollider;
  std::string hitSound = "Explosion";

  void Play() override;
  void Restore() override;

 protected:
  void Awake() override;
  void RemapReferences(const ::Engine::RefRemap& remap) override;

 private:
  void OnArrived();

  ::Engine::Tween move_;
};

}  // namespace Game::Trap
