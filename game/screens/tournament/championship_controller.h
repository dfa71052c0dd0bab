#pragma once

#include <string>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"

namespace Game::Screens {

class ChampionshipWindow;

// Follows the level into and out of the championship level. On entering it the menu and the bottom
// bar go away and, a moment later, the bracket is shown with the menu behind it (the menu comes back
// when the bracket closes); every championship match starts with the crowd.
class ChampionshipController : public ::Engine::Behaviour {
 public:
  std::string MatchStartSound = "Crowd";
  ::Engine::Ref<ChampionshipWindow> bracket;

  // The championship level is the one now played.
  bool IsActive() const { return active_; }

 protected:
  // The level and the menu may be made after the controller: it joins them here.
  void Start() override;

 private:
  void LevelReady();
  void Enter();

  bool active_ = false;
  ::Engine::Connection configChanged_;
  ::Engine::Connection played_;
};

}  // namespace Game::Screens
