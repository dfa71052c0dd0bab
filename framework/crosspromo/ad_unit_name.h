#pragma once

#include <string_view>

#include "framework/crosspromo/ad_unit.h"

namespace Velmora::CrossPromo {

// "EmbeddedSquare", "Banner", "Interstitial", "Rewarded"; the number for any other value.
std::string_view AdUnitName(AdUnit adUnit);
// Whether the value is one of the four units.
bool IsKnownAdUnit(AdUnit adUnit);

}  // namespace Velmora::CrossPromo
