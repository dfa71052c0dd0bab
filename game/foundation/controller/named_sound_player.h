#pragma once

#include <string_view>

// What state-driven components need of the game's sounds: play a named sound from its start with no
// fade, and stop it at once. The sounds controller implements it; components find it in the loaded
// scenes when they need it.
class INamedSoundPlayer {
 public:
  virtual ~INamedSoundPlayer() = default;
  virtual void PlayNamedSound(std::string_view name) = 0;
  virtual void StopNamedSound(std::string_view name) = 0;
};
