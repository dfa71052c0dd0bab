#pragma once

namespace Game::Car {

// How a gear change went; read by the engine sound, the RPM dial and the driver.
struct GearChangeInfo {
  enum class Info { TooEarly = 0, Correct = 1, TooLate = 2 };

  Info info = Info::TooEarly;
};

}  // namespace Game::Car
