#pragma once

#include <cstdint>

namespace Game::Car {

// A car's bought upgrade levels (0 = none). The player's car carries the profile's levels; the
// opponent's engine level is written by the match before each fight.
struct CarUpgrades {
  std::int32_t engine = 0;
  std::int32_t boost = 0;
  std::int32_t bonus = 0;

  // The boost level does not count.
  bool IsAnyUpgrade() const { return engine + 2 * bonus > 0; }
};

}  // namespace Game::Car
