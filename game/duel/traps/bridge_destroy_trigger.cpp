/*
 * Passes each collider that enters the volume to Entered's subscribers.
 */
#include "game/duel/traps/bridge_destroy_trigger.h"

namespace Game::Trap {

void BridgeDestroyTrigger::OnTriggerEnter(::Engine::Collider& other) { Entered(other); }

}  // namespace Game::Trap
