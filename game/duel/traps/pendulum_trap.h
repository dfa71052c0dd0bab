#pragma once

#include "engine/core/ref.h"
#include "game/duel/traps/trap_base.h"

namespace Engine {
class Animation;
class RefRemap;
}  // namespace Engine

namespace Game::Trap {

// A pendulum whose swing is a clip of its own animation component.
class PendulumTrap : public TrapBase {
 public:
  ::Engine::Ref<::Engine::Animation> animation;

  void Prepare() override;
  void Play() override;
  void Restore() override;

 protected:
  void RemapReferences(const ::Engine::RefRemap& remap) override;
};

}  // namespace Game::Trap
