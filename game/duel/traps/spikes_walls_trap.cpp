/*
 * Play opens the walls that Awake gathered, so Awake has to run first.
 */
#include "game/duel/traps/spikes_walls_trap.h"

#include "engine/scene/scene_object.h"
#include "game/duel/traps/spikes_wall.h"

namespace Game::Trap {

void SpikesWallsTrap::Awake() {
  // Emptied before collecting, so a repeated Awake does not list a wall twice.
  walls_.clear();
  for (auto* wall : GameObject().GetComponentsInChildren<SpikesWall>(true)) walls_.emplace_back(wall);
}

void SpikesWallsTrap::Prepare() { TrapBase::Prepare(); }

void SpikesWallsTrap::Play() {
  for (auto& wall : walls_) {
    if (wall) wall->Open();
  }
  TrapBase::Play();
}

void SpikesWallsTrap::Restore() { TrapBase::Restore(); }

}  // namespace Game::Trap
