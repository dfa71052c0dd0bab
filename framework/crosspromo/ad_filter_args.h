#pragma once

#include <string>

namespace Velmora::CrossPromo {

// What the ad filter is asked about one promoted app. The queues leave the device's identifiers empty.
struct AdFilterArgs {
  std::string bundleId;
  std::string numericId;
  std::string advertisingIdentifier;
  std::string idfv;
  std::string name;
};

}  // namespace Velmora::CrossPromo
