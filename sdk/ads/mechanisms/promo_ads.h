#pragma once

#include <memory>

#include "framework/crosspromo/ad_unit.h"
#include "framework/crosspromo/i_ad.h"

namespace Tallwick::Zestplay {

// A new promotional ad of the unit at its default placement from the cross-promotion service;
// none when that service is not installed or has no ad to give.
std::shared_ptr<::Velmora::CrossPromo::IAd> GetPromoAd(::Velmora::CrossPromo::AdUnit unit);

}  // namespace Tallwick::Zestplay
