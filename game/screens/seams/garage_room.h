#pragma once

#include <cstdint>

#include "engine/core/event.h"

namespace Game::Screens {

// The garage room as the car selection reads it: its saved level and the gem upgrade. The garage
// view joins by implementing this (found with FindScreen); while there is none the car selection
// shows no garage level and its upgrade button does nothing.
class IGarageRoom {
 public:
  virtual ~IGarageRoom() = default;

  virtual std::int32_t GaradgeLevel() const = 0;
  // Below the garage's last level.
  virtual bool CanUpgrade() const = 0;
  // One level for one gem; false when refused (at the last level, or without gems, when the shop
  // opens instead).
  virtual bool Upgrade() = 0;
  // Raised with the new level.
  virtual ::Engine::Event<std::int32_t>& GaradgeLevelChangedEvent() = 0;
};

}  // namespace Game::Screens
