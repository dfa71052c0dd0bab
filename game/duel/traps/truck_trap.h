#pragma once

#include <string>

#include "engine/core/ref.h"
#include "game/duel/traps/trap_base.h"

namespace Engine {
class Animator;
class ParticleSystem;
class RefRemap;
}  // namespace Engine

namespace Game::Trap {

// A truck that rams the loser; the hit comes from an event of its animation.
class TruckTrap : public TrapBase {
 public:
  static constexpr const char* kPlayAnimation = "PlayAnimation";
  static constexpr const char* kIdleAnimation = "IdleAnimation";
  // The animation event's method name.
  static constexpr const char* kTruckHitMessage = "TruckHit";

  ::Engine::Ref<::Engine::Animator> animator;
  ::Engine::Ref<::Engine::ParticleSystem> explosionParticles;
  std::string HitSound = "Explosion";

  void Prepare() override;
  void Play() override;
  void Restore() override;
  // While playing, once per play: the explosion and HitSound.
  void TruckHit();

 protected:
  // Registers TruckHit as the animation event's message.
  void Awake() override;
  void RemapReferences(const ::Engine::RefRemap& remap) override;

 private:
  bool isPlaying_ = false;
  bool hitPlayed_ = false;
};

}  // namespace Game::Trap
