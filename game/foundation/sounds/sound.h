#pragma once

#include <string>

#include "engine/scene/behaviour.h"

// A named sound a scene can trigger (from a button, an animation event, a bound event), always
// through the sounds controller and without fade.
class Sound : public Engine::Behaviour {
 public:
  std::string name;

  Sound() = default;

  void Play();
  void Stop();
  void Pause();
};
