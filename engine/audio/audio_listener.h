#pragma once

#include "engine/scene/behaviour.h"

namespace Engine {

// The ear of the scene. Its master volume and pause are process-wide: they outlive scenes and act on
// every source (the game's audio switch and the mute around advertisements use them).
class AudioListener : public Behaviour {
 public:
  AudioListener() = default;
  AudioListener(const AudioListener&) = default;

  // Master volume in [0, 1]; values outside are clamped.
  static float Volume();
  static void SetVolume(float volume);
  // While paused, sources hold their position unless they ignore the listener's pause.
  static bool Paused();
  static void SetPaused(bool paused);
};

}  // namespace Engine
