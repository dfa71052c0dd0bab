/*
 * Runs the saw on Play and sends it back to rest on Restore, both through animator triggers.
 */
#include "game/duel/traps/saw_trap.h"

#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/scene/ref_remap.h"

namespace Game::Trap {

void SawTrap::Prepare() {
  // The trigger is on from Play until the next Prepare; Restore does not touch it.
  if (auto* trigger = trapTrigger.Get()) trigger->SetEnabled(false);
  TrapBase::Prepare();
}

void SawTrap::Play() {
  if (auto* saw = animator.Get()) saw->SetTrigger(kGoTrigger);
  if (auto* trigger = trapTrigger.Get()) trigger->SetEnabled(true);
  TrapBase::Play();
}

void SawTrap::Restore() {
  if (auto* saw = animator.Get()) saw->SetTrigger(kStayTrigger);
  TrapBase::Restore();
}

void SawTrap::RemapReferences(const ::Engine::RefRemap& remap) {
  remap(trapTrigger);
  remap(animator);
}

}  // namespace Game::Trap
