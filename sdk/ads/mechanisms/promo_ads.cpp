/*
 * Fetches the cross-promotion service anew on each call and asks it for an ad, giving a null
 * pointer without the service.
 */
#include "sdk/ads/mechanisms/promo_ads.h"

#include "framework/core/core.h"
#include "framework/crosspromo/crosspromo_service.h"

namespace Tallwick::Zestplay {

std::shared_ptr<::Velmora::CrossPromo::IAd> GetPromoAd(::Velmora::CrossPromo::AdUnit unit) {
  auto service = ::Velmora::Core::GetService<::Velmora::CrossPromo::CrossPromoService>();
  if (!service) return nullptr;
  return service->GetAd(unit);
}

}  // namespace Tallwick::Zestplay
