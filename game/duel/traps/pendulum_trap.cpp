/*
 * Starts the swing before the base Play and leaves the rest to TrapBase; with no animation set,
 * just the base Play runs.
 */
#include "game/duel/traps/pendulum_trap.h"

#include "engine/animation/animation.h"
#include "engine/scene/ref_remap.h"

namespace Game::Trap {

void PendulumTrap::Prepare() { TrapBase::Prepare(); }

void PendulumTrap::Play() {
  if (auto* swing = animation.Get()) swing->Play();
  TrapBase::Play();
}

void PendulumTrap::Restore() { TrapBase::Restore(); }

void PendulumTrap::RemapReferences(const ::Engine::RefRemap& remap) { remap(animation); }

}  // namespace Game::Trap
