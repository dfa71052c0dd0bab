/*
 * Slides two floor halves apart on Play and shuts them on Restore, both working from the closed
 * positions that Awake records. The floor collider and the trap trigger are switched in opposite
 * ways, one off when the other goes on.
 */
#include "game/duel/traps/saw_hole.h"

#include "engine/physics/collider.h"
#include "engine/scene/ref_remap.h"
#include "engine/scene/transform.h"

namespace Game::Trap {

void SawHole::Awake() {
  if (auto* left = leftFloor.Get()) leftClosed_ = left->LocalPosition();
  if (auto* right = rightFloor.Get()) rightClosed_ = right->LocalPosition();
}

void SawHole::Prepare() { TrapBase::Prepare(); }

void SawHole::Play() {
  if (auto* floor = floorCollider.Get()) floor->SetEnabled(false);
  if (auto* trigger = trapTrigger.Get()) trigger->SetEnabled(true);
  leftMove_.Kill();
  rightMove_.Kill();
  if (auto* left = leftFloor.Get()) {
    // Measured from the closed position, so replays do not add up: a left half closed at x -5
    // opens to -15, a right one at 5 to 15.
    leftMove_ = ::Engine::Tween::MoveLocal(*left, leftClosed_ - glm::vec3(kOpenDistance, 0.0f, 0.0f), floorOpenDuration);
  }
  if (auto* right = rightFloor.Get()) {
    rightMove_ = ::Engine::Tween::MoveLocal(*right, rightClosed_ + glm::vec3(kOpenDistance, 0.0f, 0.0f), floorOpenDuration);
  }
  TrapBase::Play();
}

void SawHole::Restore() {
  // Killed first, or a running tween would move the halves again after they are shut.
  leftMove_.Kill();
  rightMove_.Kill();
  if (auto* floor = floorCollider.Get()) floor->SetEnabled(true);
  if (auto* trigger = trapTrigger.Get()) trigger->SetEnabled(false);
  if (auto* left = leftFloor.Get()) left->SetLocalPosition(leftClosed_);
  if (auto* right = rightFloor.Get()) right->SetLocalPosition(rightClosed_);
  TrapBase::Restore();
}

void SawHole::RemapReferences(const ::Engine::RefRemap& remap) {
  remap(floorCollider);
  remap(trapTrigger);
  remap(leftFloor);
  remap(rightFloor);
}

}  // namespace Game::Trap
