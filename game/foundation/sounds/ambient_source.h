#pragma once

#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"
#include "game/foundation/sounds/sound_source_item.h"

// One named ambient loop of the sounds controller: its own audio component holds the clip and the
// volume, and it plays through the first voice below it.
class AmbientSource : public Engine::Behaviour {
 public:
  AmbientSource() = default;
  AmbientSource(const AmbientSource& other) : Behaviour(other) {}

  void Play(float fadeDuration);
  void Stop(float fadeDuration);
  void Pause();
  void UnPause();
  float Volume() const;

 private:
  SoundSourceItem* Voice();

  Engine::Ref<SoundSourceItem> voice_;
};
