/*
 * Names the ad units and tests whether a value is one of them. The test relies on the enumerators
 * running from 0 to 3 without gaps.
 */
#include "framework/crosspromo/ad_unit_name.h"

namespace Velmora::CrossPromo {

std::string_view AdUnitName(AdUnit adUnit) {
  switch (adUnit) {
    case AdUnit::EmbeddedSquare:
      return "EmbeddedSquare";
    case AdUnit::Banner:
      return "Banner";
    case AdUnit::Interstitial:
      return "Interstitial";
    case AdUnit::Rewarded:
      return "Rewarded";
  }
  return "Unknown";
}

bool IsKnownAdUnit(AdUnit adUnit) {
  const auto value = static_cast<std::int32_t>(adUnit);
  return value >= 0 && value <= 3;
}

}  // namespace Velmora::CrossPromo
