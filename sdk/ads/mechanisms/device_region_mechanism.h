#pragma once

#include <string>
#include <string_view>

#include "engine/scene/behaviour.h"

namespace Tallwick::Zestplay {

// The device's country, from the device's own utility class.
class DeviceRegionMechanism : public ::Engine::Behaviour {
 public:
  static constexpr const char* kObjectName = "DeviceRegionMechanism";

  // The country as an ISO 3166-1 alpha-2 code; "" when the device answers nothing or a code the
  // table does not know.
  std::string GetDeviceLocalization();
  // "" for a code outside the table.
  static std::string ConvertISO3ToISO2(std::string_view iso3);
};

}  // namespace Tallwick::Zestplay
