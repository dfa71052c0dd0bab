/*
 * Moves the bridge between whole, played and collapsed. Awake hides the pieces, stores their poses
 * and subscribes to the child trigger. Play arms the trap, and the first collider to enter after
 * that runs DestroyBridge, which swaps the whole bridge for its pieces. Restore swaps them back,
 * and isPlayed_ and isCollapsed_ keep the collapse to one per play.
 */
#include "game/duel/traps/bridge_trap.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/ref_remap.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween.h"
#include "game/duel/traps/bridge_destroy_trigger.h"

namespace Game::Trap {

// Besides the base, just the public fields are copied; the flags, poses and trigger connection
// start fresh and are set up by the copy's own Awake.
BridgeTrap::BridgeTrap(const BridgeTrap& other)
    : TrapBase(other),
      fullBridge(other.fullBridge),
      bridgePieces(other.bridgePieces),
      trapTrigger(other.trapTrigger),
      destructionCube(other.destructionCube),
      colapseDelay(other.colapseDelay) {}

void BridgeTrap::Awake() {
  if (auto* trigger = trapTrigger.Get()) trigger->SetEnabled(false);
  if (auto* bridge = fullBridge.Get()) bridge->SetActive(true);
  piecePoses_.clear();
  for (auto& piece : bridgePieces) {
    PiecePose pose;
    if (piece) {
      pose = {piece->Transform().LocalPosition(), piece->Transform().LocalRotation()};
      piece->GameObject().SetActive(false);
    }
    // An empty slot gets a default pose too, so an index means the same piece in both vectors:
    // with pieces A, empty, B, the pose of B is at 2.
    piecePoses_.push_back(pose);
  }
  destroyTrigger_ = GameObject().GetComponentInChildren<BridgeDestroyTrigger>(true);
  if (auto* destroy = destroyTrigger_.Get()) {
    ::Engine::Ref<BridgeTrap> self(this);
    destroyEntered_ = destroy->Entered.Connect([self](::Engine::Collider&) {
      if (self) self->DestroyBridge();
    });
  }
}

void BridgeTrap::Play() {
  if (auto* trigger = trapTrigger.Get()) trigger->SetEnabled(true);
  if (auto* cube = destructionCube.Get()) {
    glm::vec3 scale = cube->LocalScale();
    // Flattening first makes each play grow from zero: a scale of (4, 70, 6) becomes (4, 0, 6) and
    // then grows back to (4, 70, 6).
    cube->SetLocalScale({scale.x, 0.0f, scale.z});
    scale.y = kDestructionCubeHeight;
    ::Engine::Tween::Scale(*cube, scale, kDestructionCubeGrowth);
  }
  isPlayed_ = true;
  isCollapsed_ = false;
}

// The collapse is the bridge's moment: its haptic, Played and sound come now, once per play, however
// many of the loser's parts fall into the trigger.
void BridgeTrap::DestroyBridge() {
  if (!isPlayed_ || isCollapsed_) return;
  isCollapsed_ = true;
  TrapBase::Play();
  if (auto* bridge = fullBridge.Get()) bridge->SetActive(false);
  for (auto& piece : bridgePieces) {
    if (piece) piece->GameObject().SetActive(true);
  }
}

void BridgeTrap::Restore() {
  TrapBase::Restore();
  if (auto* trigger = trapTrigger.Get()) trigger->SetEnabled(false);
  isPlayed_ = false;
  isCollapsed_ = false;
  if (auto* bridge = fullBridge.Get()) bridge->SetActive(true);
  for (std::size_t i = 0; i < bridgePieces.size(); ++i) {
    auto* piece = bridgePieces[i].Get();
    if (piece == nullptr) continue;
    piece->GameObject().SetActive(false);
    // A piece added after Awake has no stored pose and stays where it is.
    if (i < piecePoses_.size()) {
      piece->Transform().SetLocalPosition(piecePoses_[i].localPosition);
      piece->Transform().SetLocalRotation(piecePoses_[i].localRotation);
    }
    piece->SetVelocity(glm::vec3(0.0f));
    piece->SetAngularVelocity(glm::vec3(0.0f));
  }
}

void BridgeTrap::RemapReferences(const ::Engine::RefRemap& remap) {
  remap(fullBridge);
  remap(bridgePieces);
  remap(trapTrigger);
  remap(destructionCube);
}

}  // namespace Game::Trap
