/*
 * Starts the drive animation on Play and keeps the collider off between plays. Prepare and Restore
 * switch the collider off after the base call; Play switches it on as its last step.
 */
#include "game/duel/traps/harvester_trap.h"

#include "engine/animation/animator.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/scene/ref_remap.h"

namespace Game::Trap {

void HarvesterTrap::Prepare() {
  if (auto* explosion = explosionParticles.Get()) explosion->Stop();
  TrapBase::Prepare();
  if (auto* collider = trapCollider.Get()) collider->SetEnabled(false);
}

void HarvesterTrap::Play() {
  if (auto* harvester = animator.Get()) harvester->SetTrigger(kDriveTrigger);
  TrapBase::Play();
  // From here until the next Restore or Prepare the collider is on.
  if (auto* collider = trapCollider.Get()) collider->SetEnabled(true);
}

void HarvesterTrap::Restore() {
  if (auto* explosion = explosionParticles.Get()) explosion->Clear();
  TrapBase::Restore();
  if (auto* collider = trapCollider.Get()) collider->SetEnabled(false);
}

void HarvesterTrap::RemapReferences(const ::Engine::RefRemap& remap) {
  remap(trapCollider);
  remap(explosionParticles);
  remap(animator);
}

}  // namespace Game::Trap
