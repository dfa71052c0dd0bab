#pragma once

#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"

namespace Engine {
class Animator;
class RefRemap;
}  // namespace Engine

namespace Game::Trap {

// One wall of a spikes-walls trap, with its own animator.
class SpikesWall : public ::Engine::Behaviour {
 public:
  static constexpr const char* kOpenTrigger = "Open";
  static constexpr const char* kCloseTrigger = "Close";

  ::Engine::Ref<::Engine::Animator> animator;

  void Open();
  void Close();

 protected:
  void RemapReferences(const ::Engine::RefRemap& remap) override;
};

}  // namespace Game::Trap
