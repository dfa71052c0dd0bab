/*
 * Sends the open or close trigger to one wall's animator, and does nothing when that reference is
 * empty.
 */
#include "game/duel/traps/spikes_wall.h"

#include "engine/animation/animator.h"
#include "engine/scene/ref_remap.h"

namespace Game::Trap {

void SpikesWall::Open() {
  if (auto* wall = animator.Get()) wall->SetTrigger(kOpenTrigger);
}

void SpikesWall::Close() {
  if (auto* wall = animator.Get()) wall->SetTrigger(kCloseTrigger);
}

void SpikesWall::RemapReferences(const ::Engine::RefRemap& remap) { remap(animator); }

}  // namespace Game::Trap
