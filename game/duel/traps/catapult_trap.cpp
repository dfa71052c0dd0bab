#include "game/duel/traps/catapult_trap.h"

#include "engine/animation/animator.h"
#include "engine/scene/scene_object.h"

namespace Game::Trap {

void CatapultTrap::Awake() {
  animator_ = GameObject().GetComponentInChildren<::Engine::Animator>(true);
  isRestored_ = true;
}

void CatapultTrap::Play() {
  if (auto* flap = animator_.Get()) flap->SetTrigger(kOpenTrigger);
  isRestored_ = false;
  TrapBase::Play();
}

// Closing only follows an opening, so a restore before any play leaves the flap as it is.
void CatapultTrap::Restore() {
  TrapBase::Restore();
  if (isRestored_) return;
  if (auto* flap = animator_.Get()) flap->SetTrigger(kCloseTrigger);
  isRestored_ = true;
}

}  // namespace Game::Trap
