/*
 * Dives a plane onto the trap and breaks it up on arrival. Awake records each body under the plane
 * with its collider and local pose, and RestorePieces puts them back, kinematic and with colliders
 * off, so they ride along during the dive. Play places the plane and starts the dive tween, whose
 * completion runs OnArrived; that frees the pieces and sets off the explosion.
 */
#include "game/duel/traps/kamikaze_trap.h"

#include "engine/core/random.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/ref_remap.h"
#include "engine/scene/scene_object.h"
#include "game/foundation/sounds/sounds_controller.h"

namespace Game::Trap {

void KamikazeTrap::Awake() {
  if (auto* collider = explosionCollider.Get()) collider->SetEnabled(false);
  pieces_.clear();
  if (auto* aircraft = plane.Get()) {
    for (auto* body : aircraft->GameObject().GetComponentsInChildren<::Engine::Rigidbody>(true)) {
      pieces_.push_back({body, body->GameObject().GetComponent<::Engine::Collider>(), body->Transform().LocalPosition(),
                         body->Transform().LocalRotation()});
    }
  }
  RestorePieces();
}

void KamikazeTrap::RestorePieces() {
  for (auto& piece : pieces_) {
    auto* body = piece.body.Get();
    if (body == nullptr) continue;
    body->SetIsKinematic(true);
    body->Transform().SetLocalPosition(piece.localPosition);
    body->Transform().SetLocalRotation(piece.localRotation);
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
    if (auto* collider = piece.collider.Get()) collider->SetEnabled(false);
  }
}

void KamikazeTrap::Prepare() { TrapBase::Prepare(); }

void KamikazeTrap::Play() {
  // Without a plane there is no dive, so OnArrived and its explosion do not come; the base Play
  // still runs.
  if (auto* aircraft = plane.Get()) {
    const int x = ::Engine::Random::Range(kStartMin, kStartMax);
    const int z = ::Engine::Random::Range(kStartMin, kStartMax);
    aircraft->SetLocalPosition({static_cast<float>(x), kStartHeight, static_cast<float>(z)});
    // The dive aims at the trap's own world position, while the start above is local to the
    // plane's parent.
    const glm::vec3 target = Transform().Position();
    aircraft->LookAt(target);
    ::Engine::Ref<KamikazeTrap> self(this);
    dive_.Kill();
    dive_ = ::Engine::Tween::Move(*aircraft, target, duration).SetEase(ease).OnComplete([self] {
      if (self) self->OnArrived();
    });
  }
  // The base Play comes at the start of the dive; hitSound waits for the arrival.
  TrapBase::Play();
}

void KamikazeTrap::OnArrived() {
  if (auto* sounds = SoundsController::Instance()) sounds->Play(hitSound);
  if (auto* explosion = explosionParticles.Get()) explosion->Play();
  if (auto* collider = explosionCollider.Get()) collider->SetEnabled(true);
  for (auto& piece : pieces_) {
    if (auto* body = piece.body.Get()) body->SetIsKinematic(false);
    if (auto* collider = piece.collider.Get()) collider->SetEnabled(true);
  }
}

void KamikazeTrap::Restore() {
  // Killed first, or the tween would go on moving the plane after it is set to its rest position.
  dive_.Kill();
  if (auto* collider = explosionCollider.Get()) collider->SetEnabled(false);
  if (auto* aircraft = plane.Get()) aircraft->SetLocalPosition(kPlaneRestLocalPosition);
  if (auto* explosion = explosionParticles.Get()) {
    explosion->Stop();
    explosion->Clear();
  }
  RestorePieces();
  TrapBase::Restore();
}

void KamikazeTrap::RemapReferences(const ::Engine::RefRemap& remap) {
  remap(plane);
  remap(explosionParticles);
  remap(explosionCollider);
  for (auto& piece : pieces_) {
    remap(piece.body);
    remap(piece.collider);
  }
}

}  // namespace Game::Trap
