#pragma once

#include <memory>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"

namespace Engine {
class AudioClip;
class AudioSource;
struct Collision;
}  // namespace Engine

namespace Game::Car {

// A crash clip, chosen at random, on every obstacle contact of the nearest collision detector above.
class CrashSounds : public ::Engine::Behaviour {
 public:
  std::vector<std::shared_ptr<::Engine::AudioClip>> clips;

  CrashSounds() = default;
  CrashSounds(const CrashSounds& other) : Behaviour(other), clips(other.clips) {}

 protected:
  void Awake() override;

 private:
  void OnCollisionEntered(const ::Engine::Collision& collision);

  ::Engine::Ref<::Engine::AudioSource> audioSource_;
  ::Engine::Connection collisionEntered_;
};

}  // namespace Game::Car
