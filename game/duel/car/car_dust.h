#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"

namespace Engine {
class ParticleSystem;
class RefRemap;
class TrailRenderer;
}  // namespace Engine

namespace Game::Car {

// Dust effects with their trails, matched by index. Nothing in the game calls it.
class CarDust : public ::Engine::Behaviour {
 public:
  std::vector<::Engine::Ref<::Engine::ParticleSystem>> dust;
  std::vector<::Engine::Ref<::Engine::TrailRenderer>> trailRenderers;

  void Play();
  void Stop();
  // The first effect plays; false when there is none.
  bool IsPlaying() const;

 protected:
  void RemapReferences(const ::Engine::RefRemap& remap) override;
};

}  // namespace Game::Car
