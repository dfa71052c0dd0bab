/*
 * Plays a sound, a haptic and the child particle systems when a body on PlayerLayer enters the
 * trigger. The triggered flag blocks repeats until the level's restored event clears the particles
 * and re-arms it. Without a level at Awake, no such event is followed.
 */
#include "game/duel/scenery/win_road_particles.h"

#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_object.h"
#include "game/duel/level/duel_level.h"
#include "game/foundation/haptics/vibrations.h"
#include "game/foundation/sounds/sounds_controller.h"

void WinRoadParticles::Awake() {
  particles_.clear();
  for (auto* system : GameObject().GetComponentsInChildren<Engine::ParticleSystem>()) particles_.emplace_back(system);
  if (auto* level = Game::Level::IDuelLevel::Instance()) {
    Engine::Ref<WinRoadParticles> self(this);
    restored_ = level->RestoredEvent().Connect([self] {
      if (self) self->InstanceOnRestored();
    });
  }
  triggered = false;
}

void WinRoadParticles::OnTriggerEnter(Engine::Collider& other) {
  if (triggered) return;
  auto* body = other.AttachedRigidbody();
  // The layer is read from the attached body, not from the collider that touched, and a collider
  // without a body is ignored.
  if (body == nullptr || body->GameObject().Layer() != PlayerLayer) return;
  if (auto* sounds = SoundsController::Instance()) sounds->Play(soundEffect);
  Game::Level::Vibrations::Haptic(Game::Level::HapticTypes::LightImpact);
  // Set at the first contact, so a car with several colliders sets this off once.
  triggered = true;
  for (auto& system : particles_) {
    if (system) system->Play();
  }
}

void WinRoadParticles::InstanceOnRestored() {
  for (auto& system : particles_) {
    if (!system) continue;
    system->Stop();
    system->Clear();
  }
  triggered = false;
}
