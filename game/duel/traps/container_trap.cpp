/*
 * Drops the cargo on Play and puts it back on Restore. Awake records the bodies and their local
 * poses in bodies_, which both of them walk. The line animator is on from Prepare, off from Play,
 * and on again from Restore.
 */
#include "game/duel/traps/container_trap.h"

#include "engine/animation/animator.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/ref_remap.h"
#include "engine/scene/scene_object.h"
#include "game/duel/traps/release_force.h"

namespace Game::Trap {

void ContainerTrap::Awake() {
  bodies_.clear();
  for (auto* body : GameObject().GetComponentsInChildren<::Engine::Rigidbody>(true)) {
    bodies_.push_back({body, body->Transform().LocalPosition(), body->Transform().LocalRotation()});
  }
}

void ContainerTrap::Prepare() {
  if (auto* line = lineAnimator.Get()) line->SetEnabled(true);
  TrapBase::Prepare();
}

void ContainerTrap::Play() {
  if (auto* line = lineAnimator.Get()) line->SetEnabled(false);
  for (auto& cargo : bodies_) {
    auto* body = cargo.body.Get();
    if (body == nullptr) continue;
    // The body is let go first, as the release force goes straight into the velocity of a body
    // that is no longer kinematic.
    body->SetIsKinematic(false);
    AddReleaseForce(*body, releaseForce, forceMode);
  }
  if (auto* particles = dust.Get()) {
    // Restore leaves the dust object inactive, so it has to be on before the particles play.
    particles->GameObject().SetActive(true);
    particles->Play();
  }
  TrapBase::Play();
}

void ContainerTrap::Restore() {
  if (auto* particles = dust.Get()) {
    particles->Stop();
    particles->Clear();
    particles->GameObject().SetActive(false);
  }
  if (auto* line = lineAnimator.Get()) line->SetEnabled(true);
  for (auto& cargo : bodies_) {
    auto* body = cargo.body.Get();
    if (body == nullptr) continue;
    body->SetIsKinematic(true);
    body->Transform().SetLocalPosition(cargo.localPosition);
    body->Transform().SetLocalRotation(cargo.localRotation);
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
  }
  TrapBase::Restore();
}

void ContainerTrap::RemapReferences(const ::Engine::RefRemap& remap) {
  remap(lineAnimator);
  remap(dust);
  // The recorded bodies are references too and must follow the remap; their poses are plain
  // values.
  for (auto& cargo : bodies_) remap(cargo.body);
}

}  // namespace Game::Trap
