#pragma once

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/particles/particle_system.h"
#include "game/foundation/pools/node_pool_item.h"

namespace Utils {

// A pooled particle effect that returns itself once its main particle system has finished playing.
class ParticlePoolItem : public NodePoolItem {
 public:
  ParticlePoolItem() = default;

  ::Engine::Ref<::Engine::ParticleSystem> mainParticle;

  void Show(glm::vec3 position);
  virtual void Play();

 protected:
  void Update() override;
  void RemapReferences(const ::Engine::RefRemap& remap) override;

 private:
  bool watching_ = false;
};

}  // namespace Utils
