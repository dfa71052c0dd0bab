#pragma once

#include "engine/core/ref.h"
#include "engine/tween/tween.h"
#include "game/duel/traps/trap_base.h"

namespace Engine {
class RefRemap;
class Transform;
}  // namespace Engine

namespace Game::Trap {

// A train that rolls up when the trap is armed and runs through when it goes off.
class TrainTrap : public TrapBase {
 public:
  ::Engine::Ref<::Engine::Transform> train;
  ::Engine::Ref<::Engine::Transform> startPos;
  ::Engine::Ref<::Engine::Transform> arrivePos;
  ::Engine::Ref<::Engine::Transform> runPos;
  float trainArriveDuration = 4.0f;
  float trainRunDuration = 0.25f;

  // Sets the light-impact haptic itself.
  TrainTrap();

  void Prepare() override;
  void Play() override;
  void Restore() override;

 protected:
  void RemapReferences(const ::Engine::RefRemap& remap) override;

 private:
  ::Engine::Tween move_;
};

}  // namespace Game::Trap
