#pragma once

#include <memory>
#include <string_view>

#include "framework/assets/i_assets_service.h"
#include "framework/core/metadata/i_application_metadata_service.h"
#include "framework/core/reflection/type_builder.h"
#include "framework/core/services/core_service.h"
#include "framework/core/services/service_declarations.h"
#include "framework/crosspromo/ad_unit.h"
#include "framework/crosspromo/i_ad.h"
#include "framework/privacy/i_advertising_id_service.h"
#include "framework/privacy/i_consent_service.h"

namespace Velmora::CrossPromo {

// The promotional-ad service has no identifying interface: start-up knows it by its class.
inline constexpr const char* kCrossPromoServiceTypeName = "Velmora.CrossPromo.CrossPromoService";

// What start-up reads from the service class: it needs the assets service, and starts after
// consent, the advertising identifier and the application metadata when they are present. Its
// failure does not fail start-up, so it carries no initialisation configuration.
template <typename T>
TypeBuilder<T>& DeclareCrossPromoService(TypeBuilder<T>& builder, const TypeRegistry& registry) {
  builder.Declare(RequiredServices{ServiceNames<Assets::IAssetsService>(registry)});
  builder.Declare(InitializeAfterServices{
      ServiceNames<Privacy::IConsentService, Privacy::IAdvertisingIdService, Metadata::IApplicationMetadataService>(registry)});
  return builder;
}

// What the promotional-ad service offers game code: whether a unit has an ad ready, and a new ad
// object per request. The cross-promotion module's service implements it; the advertising SDK finds
// it with Core::GetService and treats a missing service as "no promotional ad". Main thread.
class CrossPromoService : public virtual ICoreService {
 public:
  // At the unit's default placement.
  virtual bool IsAdAvailable(AdUnit adUnit) = 0;
  virtual bool IsAdAvailable(AdUnit adUnit, std::string_view placement) = 0;
  // A new ad object on every call, or null when none is ready.
  virtual std::shared_ptr<IAd> GetAd(AdUnit adUnit) = 0;
  virtual std::shared_ptr<IAd> GetAd(AdUnit adUnit, std::string_view placement) = 0;
};

}  // namespace Velmora::CrossPromo
