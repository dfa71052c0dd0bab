/*
 * Fires a ball at the losing car and puts it back afterwards. The ball is inactive until Play,
 * which starts the recoil and smoke, lets the ball go and pushes it towards the loser if the level
 * knows one. Restore moves the ball to its start position, if one is set, and leaves it kinematic,
 * still and inactive for the next Play.
 */
#include "game/duel/traps/cannon_trap.h"

#include "engine/particles/particle_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/ref_remap.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween.h"
#include "game/duel/level/duel_level.h"
#include "game/duel/traps/release_force.h"

namespace Game::Trap {

namespace {

std::optional<glm::vec3> LoserOfTheMatch() {
  auto* level = ::Game::Level::IDuelLevel::Instance();
  return level != nullptr ? level->LoserPosition() : std::nullopt;
}

}  // namespace

void CannonTrap::Awake() {
  if (auto* body = ball.Get()) body->GameObject().SetActive(false);
}

void CannonTrap::Play() {
  TrapBase::Play();
  if (auto* barrel = cannon.Get()) {
    // Play may come again while the last recoil still runs, and two sequences would then turn the
    // same barrel.
    recoil_.Kill();
    recoil_ = ::Engine::Sequence::Create()
                  .Append(::Engine::Tween::RotateLocal(*barrel, kRecoilEuler, kRecoilDuration).SetEase(::Engine::Ease::OutSine))
                  .Append(::Engine::Tween::RotateLocal(*barrel, kSettleEuler, kSettleDuration).SetEase(::Engine::Ease::InSine));
  }
  if (auto* particles = smoke.Get()) particles->Play();
  auto* body = ball.Get();
  if (body == nullptr) return;
  body->GameObject().SetActive(true);
  body->SetIsKinematic(false);
  // Without a decided match the ball only drops out of the barrel.
  if (const auto loser = LoserOfTheMatch()) {
    const glm::vec3 start = ballStartPosition ? ballStartPosition->Position() : body->Transform().Position();
    // The push grows with distance: a loser 3 units away at multiplier 100 gives an impulse of
    // 300, which changes the speed of a ball of mass 50 by 6.
    AddReleaseForce(*body, (*loser - start) * forceMultiplier, ::Engine::ForceMode::Impulse);
  }
}

void CannonTrap::Restore() {
  TrapBase::Restore();
  if (auto* particles = smoke.Get()) particles->Clear();
  auto* body = ball.Get();
  if (body == nullptr) return;
  if (auto* start = ballStartPosition.Get()) body->Transform().SetPositionAndRotation(start->Position(), start->Rotation());
  body->SetIsKinematic(true);
  body->SetVelocity(glm::vec3(0.0f));
  body->SetAngularVelocity(glm::vec3(0.0f));
  body->GameObject().SetActive(false);
}

void CannonTrap::RemapReferences(const ::Engine::RefRemap& remap) {
  remap(cannon);
  remap(ballStartPosition);
  remap(ball);
  remap(smoke);
}

}  // namespace Game::Trap
