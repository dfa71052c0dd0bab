/*
 * Tweens a ball's rigidbody to the trap's own position and sets off the explosion there. Play
 * starts the move, its completion calls OnArrived, and Restore puts everything back for another
 * run. The explosion collider is off from Awake until arrival, and Restore turns it off again.
 */
#include "game/duel/traps/ball_trap.h"

#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/ref_remap.h"
#include "engine/scene/scene_object.h"
#include "game/foundation/sounds/sounds_controller.h"

namespace Game::Trap {

void BallTrap::Awake() {
  if (auto* collider = explosionCollider.Get()) collider->SetEnabled(false);
}

void BallTrap::Play() {
  if (auto* body = ball.Get()) {
    ::Engine::Ref<::Engine::Rigidbody> target(body);
    ::Engine::Ref<BallTrap> self(this);
    // A second Play replaces the running move, so two tweens never drive the ball at once.
    move_.Kill();
    // The start is read from the body, so the ball rolls from wherever it is.
    move_ = ::Engine::Tween::To([target] { return target ? target->Position() : glm::vec3(0.0f); },
                                [target](glm::vec3 position) {
                                  if (target) target->MovePosition(position);
                                },
                                Transform().Position(), duration)
                .SetEase(ease)
                .SetTarget(body->GameObject())
                .OnComplete([self] {
                  if (self) self->OnArrived();
                });
  }
  TrapBase::Play();
}

void BallTrap::OnArrived() {
  if (auto* sounds = SoundsController::Instance()) sounds->Play(hitSound);
  if (auto* particles = explosionParticles.Get()) particles->Play();
  if (auto* collider = explosionCollider.Get()) collider->SetEnabled(true);
}

void BallTrap::Restore() {
  // Killed first, or a roll still under way would pull the ball off its rest again.
  move_.Kill();
  if (auto* collider = explosionCollider.Get()) collider->SetEnabled(false);
  if (auto* body = ball.Get()) {
    body->Transform().SetLocalPosition(kBallRestLocalPosition);
    // A move the tween asked for last is still waiting for the next step: it goes to the rest too.
    body->MovePosition(body->Transform().Position());
    // Speed left over from the roll would carry the ball away from the rest position.
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
  }
  if (auto* particles = explosionParticles.Get()) {
    particles->Stop();
    particles->Clear();
  }
  TrapBase::Restore();
}

void BallTrap::RemapReferences(const ::Engine::RefRemap& remap) {
  remap(ball);
  remap(explosionParticles);
  remap(explosionCollider);
}

}  // namespace Game::Trap
