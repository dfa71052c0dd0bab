#pragma once

#include "framework/core/reflection/type_registry.h"

namespace Velmora::Privacy {

// The consent service with its storage back end, views and configuration nodes.
void RegisterConsentModule(TypeRegistry& registry);
// The advertising-identifier service.
void RegisterGaidModule(TypeRegistry& registry);
// The advertisements module's service and its identifier status provider.
void RegisterAdvertisementsModule(TypeRegistry& registry);

}  // namespace Velmora::Privacy
