/*
 * Contacts set or clear a flag, and FixedUpdate stops the sound once the flag is down.
 */
#include "game/foundation/sounds/physic_sound.h"

#include "game/foundation/sounds/sounds_controller.h"

void PhysicSound::OnTriggerStay() {
  if (!isPlayingOnTrigger_) {
    if (auto* controller = SoundsController::Instance()) controller->Play(OnTriggerSound);
    // Set even without a controller, so the start is not tried again during this stay.
    isPlayingOnTrigger_ = true;
  }
  triggerStay_ = true;
}

void PhysicSound::OnTriggerExit() { triggerStay_ = false; }

void PhysicSound::FixedUpdate() {
  if (!isPlayingOnTrigger_ || triggerStay_) return;
  if (auto* controller = SoundsController::Instance()) controller->Stop(OnTriggerSound);
  isPlayingOnTrigger_ = false;
}
