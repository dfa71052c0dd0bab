#pragma once

#include "engine/core/event.h"
#include "engine/scene/behaviour.h"

namespace Engine {
class Collider;
}

namespace Game::Trap {

// The volume under a bridge: anything entering it is reported to the bridge.
class BridgeDestroyTrigger : public ::Engine::Behaviour {
 public:
  ::Engine::Event<::Engine::Collider&> Entered;

  BridgeDestroyTrigger() = default;
  BridgeDestroyTrigger(const BridgeDestroyTrigger& other) : Behaviour(other) {}

 protected:
  void OnTriggerEnter(::Engine::Collider& other) override;
};

}  // namespace Game::Trap
