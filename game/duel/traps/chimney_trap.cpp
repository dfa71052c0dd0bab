/*
 * Fires the chimney animation and flames before the base Play, and removes the flames before the
 * base Restore.
 */
#include "game/duel/traps/chimney_trap.h"

#include "engine/animation/animator.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/ref_remap.h"

namespace Game::Trap {

void ChimneyTrap::Prepare() { TrapBase::Prepare(); }

void ChimneyTrap::Play() {
  if (auto* chimney = animator.Get()) chimney->SetTrigger(kFireTrigger);
  if (auto* flames = fire.Get()) flames->Play();
  TrapBase::Play();
}

void ChimneyTrap::Restore() {
  if (auto* flames = fire.Get()) {
    // Emission stops before the clear, so no new flames appear after it.
    flames->Stop();
    flames->Clear();
  }
  TrapBase::Restore();
}

void ChimneyTrap::RemapReferences(const ::Engine::RefRemap& remap) {
  remap(fire);
  remap(animator);
}

}  // namespace Game::Trap
