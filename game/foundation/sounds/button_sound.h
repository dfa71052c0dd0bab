#pragma once

#include "engine/core/event.h"
#include "game/foundation/sounds/sound.h"

// A sound played each time the button on the same object is clicked.
class ButtonSound : public Sound {
 public:
  ButtonSound() = default;

 protected:
  void Awake() override;

 private:
  Engine::Connection clicked_;
};
