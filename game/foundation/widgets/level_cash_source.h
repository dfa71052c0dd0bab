#pragma once

#include <cstdint>

#include "engine/core/event.h"

namespace UI {

// What the currency flight needs of the level: the announcement of the player's cash total. The
// level facade implements it (its player's CashChanged); the flight finds it in the loaded scenes
// and follows nothing when there is none.
class ILevelCashSource {
 public:
  virtual ~ILevelCashSource() = default;
  // Null while the level has no player.
  virtual ::Engine::Event<int32_t>* PlayerCashChanged() = 0;
};

}  // namespace UI
