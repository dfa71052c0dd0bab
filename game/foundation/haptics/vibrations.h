#pragma once

#include "platform/desktop/haptics_kind.h"

namespace Engine {
class Component;
}

namespace Game::Level {

using HapticTypes = ::Platform::HapticKind;

// Haptic feedback, played only while the player has vibration switched on.
class Vibrations {
 public:
  // Off until the settings panel applies the saved choice when the gameplay scene starts.
  static inline bool enabled = false;

  // Intensity and sharpness from 0 to 1; never a gamepad rumble.
  static void Transient(float intensiti, float sharpness);
  static void PlayButton();
  static void PlayUpgrade();
  static void PlayPositive();
  // A plain vibration is never asked for as a fallback, whatever the second argument says.
  static void Haptic(HapticTypes type, bool defaultToRegularVibrate = false);
  // One plain vibration of the device's default length; the numbers are not used.
  static void Continuous(float intensiti, float sharpness, float duration);
  static void Continuous(float intensiti, float sharpness, float duration, ::Engine::Component* host);
  // Stops whether vibration is on or not, so switching it off mid-way leaves nothing running.
  static void StopContinous();
  static void UpdateContinous(float intensiti, float sharpness);
};

}  // namespace Game::Level
