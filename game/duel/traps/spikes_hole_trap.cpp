/*
 * Swings a pit open and shut through animator triggers and switches trapTrigger with it, with
 * isRestored_ carrying from Play to Restore whether there is anything to close.
 */
#include "game/duel/traps/spikes_hole_trap.h"

#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/scene/ref_remap.h"
#include "engine/scene/scene_object.h"

namespace Game::Trap {

void SpikesHoleTrap::Awake() {
  animator_ = GameObject().GetComponentInChildren<::Engine::Animator>(true);
  isRestored_ = true;
}

void SpikesHoleTrap::Prepare() { TrapBase::Prepare(); }

void SpikesHoleTrap::Play() {
  if (auto* pit = animator_.Get()) pit->SetTrigger(kOpenTrigger);
  if (auto* trigger = trapTrigger.Get()) trigger->SetEnabled(true);
  isRestored_ = false;
  TrapBase::Play();
}

void SpikesHoleTrap::Restore() {
  // The base call stands before the early return, so PrepareSound stops even when the trap was
  // armed but did not fire.
  TrapBase::Restore();
  if (isRestored_) return;
  if (auto* pit = animator_.Get()) pit->SetTrigger(kCloseTrigger);
  if (auto* trigger = trapTrigger.Get()) trigger->SetEnabled(false);
  isRestored_ = true;
}

void SpikesHoleTrap::RemapReferences(const ::Engine::RefRemap& remap) { remap(trapTrigger); }

}  // namespace Game::Trap
