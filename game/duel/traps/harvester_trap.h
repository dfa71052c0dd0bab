/*
 * Declares a trap made of a drive animation, an explosion effect and a collider that Play switches
 * on and Restore switches off.
 */
#pragma once

#include "engine/core/ref.h"
#include "game/duel/traps/trap_base.h"

namespace Engine {
class Animator;
class Collider;
class ParticleSystem;
class RefRemap;
}  // namespace Engine

namespace Game::Trap {

// A harvester that drives over the loser.
class HarvesterTrap : public TrapBase {
 public:
  // Play passes this to SetTrigger, so the animator needs a trigger of this name.
  static constexpr const char* kDriveTrigger = "Drive";

  ::Engine::Ref<::Engine::Collider> trapCollider;
  ::Engine::Ref<::Engine::ParticleSystem> explosionParticles;
  ::Engine::Ref<::Engine::Animator> animator;

  void Prepare() override;
  void Play() override;
  void Restore() override;

 protected:
  void RemapReferences(const ::Engine::RefRemap& remap) override;
};

}  // namespace Game::Trap
