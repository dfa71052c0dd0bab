#pragma once

#include "framework/assets/i_assets_service.h"
#include "framework/core/metadata/i_application_metadata_service.h"
#include "framework/core/reflection/type_builder.h"
#include "framework/core/services/service_declarations.h"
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

}  // namespace Velmora::CrossPromo
