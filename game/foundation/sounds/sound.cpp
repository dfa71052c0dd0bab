/*
 * Passes the sound's name to the sounds controller for each action, and does nothing when no
 * controller is found.
 */
#include "game/foundation/sounds/sound.h"

#include "game/foundation/sounds/sounds_controller.h"

void Sound::Play() {
  if (auto* controller = SoundsController::Instance()) controller->Play(name);
}

void Sound::Stop() {
  if (auto* controller = SoundsController::Instance()) controller->Stop(name);
}

void Sound::Pause() {
  if (auto* controller = SoundsController::Instance()) controller->Pause(name);
}
