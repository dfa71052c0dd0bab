#pragma once

#include <vector>

#include "engine/scene/behaviour.h"
#include "game/foundation/controller/game_state.h"

namespace CoreUi {

// A back button that also steps over the states it ignores (pop-ups such as the coin store), so it
// lands on the last state worth returning to.
class SetLastStateButton : public ::Engine::Behaviour {
 public:
  std::vector<GameState> ignoreStates{GameState::STORE_COINS};

  void Clicked();
};

}  // namespace CoreUi
