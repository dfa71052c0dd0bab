#pragma once

#include "engine/core/ref.h"
#include "game/duel/traps/trap_base.h"

namespace Engine {
class Animator;
class Collider;
class RefRemap;
}  // namespace Engine

namespace Game::Trap {

// A saw blade that runs across the road.
class SawTrap : public TrapBase {
 public:
  static constexpr const char* kGoTrigger = "Go";
  static constexpr const char* kStayTrigger = "Stay";

  ::Engine::Ref<::Engine::Collider> trapTrigger;
  ::Engine::Ref<::Engine::Animator> animator;

  void Prepare() override;
  void Play() override;
  void Restore() override;

 protected:
  void RemapReferences(const ::Engine::RefRemap& remap) override;
};

}  // namespace Game::Trap
