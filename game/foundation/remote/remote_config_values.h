#pragma once

#include <cstdint>
#include <string_view>

namespace Game {

// The two upgrade powers, read from the remote configuration on every access: the car's effective
// levels follow a reload without having to subscribe.
class RemoteConfigValues {
 public:
  static constexpr std::string_view kCarEngineUpgradePowerKey = "car_engine_upgrade_power";
  static constexpr std::string_view kCarBonusUpgradePowerKey = "car_bonus_upgrade_power";
  static constexpr std::int32_t kDefaultUpgradePower = 2;

  static std::int32_t GetCarEngineUpgradePower();
  static std::int32_t GetCarBonusUpgradePower();
};

}  // namespace Game
