/*
 * Runs the blast as one tween sequence: Prepare switches the trigger volume off, Play switches it
 * on and starts the scaling, and Restore ends the scaling and resets the sizes.
 */
#include "game/duel/traps/tnt_trap.h"

#include "engine/particles/particle_system.h"
#include "engine/scene/ref_remap.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween.h"

namespace Game::Trap {

TntTrap::TntTrap() { HapticTape = ::Game::Level::HapticTypes::LightImpact; }

void TntTrap::Prepare() {
  if (auto* volume = trigger.Get()) volume->SetActive(false);
  TrapBase::Prepare();
}

void TntTrap::Play() {
  if (auto* volume = trigger.Get()) volume->SetActive(true);
  if (auto* effect = explosion.Get()) effect->Play();
  blast_.Kill();
  blast_ = ::Engine::Sequence::Create();
  for (auto& collider : explosionColliders) {
    // explosionSpeed is passed as the duration, so a larger value swells the colliders more
    // slowly. With the defaults they are full size at 0.2, and the boxes shrink from 0.1 to 0.35.
    if (collider) blast_.Insert(0.0f, ::Engine::Tween::Scale(*collider, explosionSize, explosionSpeed));
  }
  for (auto& box : boxes) {
    if (box) blast_.Insert(kBoxShrinkDelay, ::Engine::Tween::Scale(*box, 0.0f, kBoxShrinkDuration));
  }
  TrapBase::Play();
}

void TntTrap::Restore() {
  // Killed before the scales are reset, or a running tween would overwrite them.
  blast_.Kill();
  for (auto& box : boxes) {
    if (box) box->SetLocalScale(glm::vec3(1.0f));
  }
  for (auto& collider : explosionColliders) {
    if (collider) collider->SetLocalScale(glm::vec3(1.0f));
  }
  TrapBase::Restore();
}

void TntTrap::RemapReferences(const ::Engine::RefRemap& remap) {
  remap(trigger);
  remap(explosion);
  remap(explosionColliders);
  remap(boxes);
}

}  // namespace Game::Trap
