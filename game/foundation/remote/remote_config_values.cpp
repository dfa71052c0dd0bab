/*
 * Reads each upgrade power on request, starting from the default of 2, which stands when the key
 * is absent, its text is empty or it is not an integer.
 */
#include "game/foundation/remote/remote_config_values.h"

#include "game/foundation/remote/remote_config.h"

namespace Game {

namespace {
std::int32_t UpgradePower(std::string_view key) {
  std::int32_t power = RemoteConfigValues::kDefaultUpgradePower;
  RemoteConfig::GetRemoteValue(key, power);
  return power;
}
}  // namespace

std::int32_t RemoteConfigValues::GetCarEngineUpgradePower() { return UpgradePower(kCarEngineUpgradePowerKey); }

std::int32_t RemoteConfigValues::GetCarBonusUpgradePower() { return UpgradePower(kCarBonusUpgradePowerKey); }

}  // namespace Game
