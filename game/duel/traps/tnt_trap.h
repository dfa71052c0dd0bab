#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/tween/sequence.h"
#include "game/duel/traps/trap_base.h"

namespace Engine {
class ParticleSystem;
class RefRemap;
class SceneObject;
class Transform;
}  // namespace Engine

namespace Game::Trap {

// Boxes of explosives that blow up, the explosion colliders swelling around them.
class TntTrap : public TrapBase {
 public:
  static constexpr float kBoxShrinkDelay = 0.1f;
  static constexpr float kBoxShrinkDuration = 0.25f;

  ::Engine::Ref<::Engine::SceneObject> trigger;
  ::Engine::Ref<::Engine::ParticleSystem> explosion;
  std::vector<::Engine::Ref<::Engine::Transform>> explosionColliders;
  std::vector<::Engine::Ref<::Engine::Transform>> boxes;
  float explosionSize = 5.0f;
  float explosionSpeed = 0.2f;

  // Sets the light-impact haptic itself.
  TntTrap();

  void Prepare() override;
  void Play() override;
  void Restore() override;

 protected:
  void RemapReferences(const ::Engine::RefRemap& remap) override;

 private:
  ::Engine::Sequence blast_;
};

}  // namespace Game::Trap
