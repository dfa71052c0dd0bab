#pragma once

#include "engine/core/ref.h"
#include "game/duel/traps/trap_base.h"

namespace Engine {
class Animator;
class ParticleSystem;
class RefRemap;
}  // namespace Engine

namespace Game::Trap {

// A chimney that blows fire at the loser.
class ChimneyTrap : public TrapBase {
 public:
  static constexpr const char* kFireTrigger = "Fire";

  ::Engine::Ref<::Engine::ParticleSystem> fire;
  ::Engine::Ref<::Engine::Animator> animator;

  void Prepare() override;
  void Play() override;
  void Restore() override;

 protected:
  void RemapReferences(const ::Engine::RefRemap& remap) override;
};

}  // namespace Game::Trap
