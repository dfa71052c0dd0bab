#pragma once

#include <cstdint>
#include <string_view>

#include "engine/resources/config_assets.h"

namespace Game::Car {

// The price ladders: the match cash by the player's level (income), the bonus reward and the next
// upgrade of each kind.
struct UpgradesEconomyConfig {
  static constexpr std::string_view kResourcePath = "Cars/UpgradesEconomyConfig";

  struct Setting {
    std::int32_t minPrice = 100;

    // minPrice x (level + 1), wrapping as 32-bit integers do.
    std::int32_t GetPrice(std::int32_t level) const {
      return static_cast<std::int32_t>(static_cast<std::uint32_t>(minPrice) *
                                       (static_cast<std::uint32_t>(level) + 1u));
    }
  };

  Setting income;
  Setting engine;
  Setting boost;
  Setting bonus;
};

ENGINE_CONFIG_FIELDS(UpgradesEconomyConfig::Setting, minPrice)
ENGINE_CONFIG_FIELDS(UpgradesEconomyConfig, income, engine, boost, bonus)

}  // namespace Game::Car
