/*
 * Keeps the pipes kinematic until Play frees them. Awake fills pieces_ with the bodies and their
 * local poses, and Restore returns them to those poses, still and kinematic again.
 */
#include "game/duel/traps/pipe_trap.h"

#include "engine/physics/rigidbody.h"
#include "engine/scene/ref_remap.h"
#include "engine/scene/scene_object.h"

namespace Game::Trap {

void PipeTrap::Awake() {
  // Cleared so that a repeated Awake would not list a body twice.
  pieces_.clear();
  for (auto* body : GameObject().GetComponentsInChildren<::Engine::Rigidbody>(true)) {
    pieces_.push_back({body, body->Transform().LocalPosition(), body->Transform().LocalRotation()});
    body->SetIsKinematic(true);
  }
}

void PipeTrap::Prepare() { TrapBase::Prepare(); }

void PipeTrap::Play() {
  for (auto& piece : pieces_) {
    if (auto* body = piece.body.Get()) body->SetIsKinematic(false);
  }
  TrapBase::Play();
}

void PipeTrap::Restore() {
  for (auto& piece : pieces_) {
    auto* body = piece.body.Get();
    if (body == nullptr) continue;
    body->Transform().SetLocalPosition(piece.localPosition);
    body->Transform().SetLocalRotation(piece.localRotation);
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
    body->SetIsKinematic(true);
  }
  TrapBase::Restore();
}

void PipeTrap::RemapReferences(const ::Engine::RefRemap& remap) {
  // Only the bodies are references; the poses are plain values.
  for (auto& piece : pieces_) remap(piece.body);
}

}  // namespace Game::Trap
