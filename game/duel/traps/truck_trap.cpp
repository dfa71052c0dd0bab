/*
 * Plays a truck animation whose own event triggers the explosion. Awake registers the message,
 * Play opens the window for it, and TruckHit acts once inside that window. isPlaying_ marks the
 * window and hitPlayed_ the hit already taken, so a repeated or late event changes nothing.
 */
#include "game/duel/traps/truck_trap.h"

#include "engine/animation/animator.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/ref_remap.h"
#include "game/foundation/sounds/sounds_controller.h"

namespace Game::Trap {

void TruckTrap::Awake() {
  RegisterMessage(kTruckHitMessage, [this](const std::string&) { TruckHit(); });
}

void TruckTrap::Prepare() {
  if (auto* truck = animator.Get()) truck->Play(kIdleAnimation);
  if (auto* explosion = explosionParticles.Get()) explosion->Stop();
  // From here an animation event is ignored until Play.
  isPlaying_ = false;
  TrapBase::Prepare();
}

void TruckTrap::Play() {
  if (auto* truck = animator.Get()) truck->Play(kPlayAnimation);
  isPlaying_ = true;
  // Reset for each play, or the second firing would have no explosion.
  hitPlayed_ = false;
  TrapBase::Play();
}

void TruckTrap::TruckHit() {
  if (!isPlaying_ || hitPlayed_) return;
  hitPlayed_ = true;
  if (auto* explosion = explosionParticles.Get()) explosion->Play();
  if (auto* sounds = SoundsController::Instance()) sounds->Play(HitSound);
}

void TruckTrap::Restore() {
  if (auto* explosion = explosionParticles.Get()) explosion->Clear();
  if (auto* truck = animator.Get()) truck->Play(kIdleAnimation);
  // Closes the window, so a hit event that arrives after the restore stays silent.
  isPlaying_ = false;
  TrapBase::Restore();
}

void TruckTrap::RemapReferences(const ::Engine::RefRemap& remap) {
  remap(animator);
  remap(explosionParticles);
}

}  // namespace Game::Trap
