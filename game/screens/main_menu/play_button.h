#pragma once

#include "engine/core/event.h"
#include "engine/scene/behaviour.h"

namespace Game::Screens {

// PLAY: stops the start needle when the mini-game plays in the menu, starts the fight, leaves the
// menu and shows the in-fight windows.
class PlayButton : public ::Engine::Behaviour {
 public:
  void Clicked();

 protected:
  void Awake() override;

 private:
  ::Engine::Connection clicked_;
};

}  // namespace Game::Screens
