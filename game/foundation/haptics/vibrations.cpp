/*
 * Passes haptic requests on to the platform layer while enabled is set. The three button-style
 * presets rely on the check in Transient.
 */
#include "game/foundation/haptics/vibrations.h"

#include "platform/desktop/haptics.h"

namespace Game::Level {

void Vibrations::Transient(float intensiti, float sharpness) {
  if (!enabled) return;
  ::Platform::Haptics::Transient(intensiti, sharpness);
}

void Vibrations::PlayButton() { Transient(0.5f, 0.0f); }

void Vibrations::PlayUpgrade() { Transient(1.0f, 0.0f); }

void Vibrations::PlayPositive() { Transient(1.0f, 0.0f); }

void Vibrations::Haptic(HapticTypes type, bool) {
  if (!enabled) return;
  ::Platform::Haptics::Play(type);
}

void Vibrations::Continuous(float, float, float) {
  if (!enabled) return;
  ::Platform::Haptics::Vibrate();
}

// The host is not used; the three-argument form checks enabled.
void Vibrations::Continuous(float intensiti, float sharpness, float duration, ::Engine::Component*) {
  Continuous(intensiti, sharpness, duration);
}

void Vibrations::StopContinous() { ::Platform::Haptics::StopContinuous(); }

// Does nothing: Continuous passes no intensity or sharpness on, so there is none to update.
void Vibrations::UpdateContinous(float, float) {}

}  // namespace Game::Level
