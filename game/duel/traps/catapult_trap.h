#pragma once

#include "engine/core/ref.h"
#include "game/duel/traps/trap_base.h"

namespace Engine {
class Animator;
}

namespace Game::Trap {

// A catapult flap that opens under the loser; it closes on restore only after it opened.
class CatapultTrap : public TrapBase {
 public:
  static constexpr const char* kOpenTrigger = "Open";
  static constexpr const char* kCloseTrigger = "Close";

  void Play() override;
  void Restore() override;

 protected:
  // Finds the animator among its children; marked restored.
  void Awake() override;

 private:
  ::Engine::Ref<::Engine::Animator> animator_;
  bool isRestored_ = true;
};

}  // namespace Game::Trap
