#pragma once

#include "engine/core/ref.h"
#include "game/duel/traps/trap_base.h"

namespace Engine {
class Animator;
class Collider;
class RefRemap;
}  // namespace Engine

namespace Game::Trap {

// A pit of spikes that opens under the loser; it closes on restore only after it opened.
class SpikesHoleTrap : public TrapBase {
 public:
  static constexpr const char* kOpenTrigger = "Open";
  static constexpr const char* kCloseTrigger = "Close";

  ::Engine::Ref<::Engine::Collider> trapTrigger;

  void Prepare() override;
  void Play() override;
  void Restore() override;

 protected:
  // Finds the animator among its children; marked restored.
  void Awake() override;
  void RemapReferences(const ::Engine::RefRemap& remap) override;

 private:
  ::Engine::Ref<::Engine::Animator> animator_;
  bool isRestored_ = true;
};

}  // namespace Game::Trap
