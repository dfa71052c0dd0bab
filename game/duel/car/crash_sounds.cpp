/*
 * Plays a random clip when the detector found in Awake reports a contact. Without a detector
 * nothing is subscribed, and without a source or clips a contact is silent.
 */
#include "game/duel/car/crash_sounds.h"

#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/physics/collision.h"
#include "engine/scene/scene_object.h"
#include "game/duel/car/collision_detector.h"

namespace Game::Car {

void CrashSounds::Awake() {
  audioSource_ = GetComponent<::Engine::AudioSource>();
  if (auto* detector = GameObject().GetComponentInParent<CollisionDetector>(true)) {
    collisionEntered_ = detector->CollisionEntered.Connect(::Engine::Bind(this, &CrashSounds::OnCollisionEntered));
  }
}

void CrashSounds::OnCollisionEntered(const ::Engine::Collision&) {
  auto* source = audioSource_.Get();
  if (!source || clips.empty()) return;
  // Range must exclude its upper bound: three clips allow indices 0 to 2.
  source->PlayOneShot(clips[static_cast<std::size_t>(::Engine::Random::Range(0, static_cast<int>(clips.size())))]);
}

}  // namespace Game::Car
