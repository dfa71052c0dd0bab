#pragma once

#include "framework/core/reflection/type_registry.h"

namespace Velmora::CrossPromo {

inline constexpr const char* kCrossPromoModuleName = "Velmora.CrossPromo";

// The promotional-ad service with its configuration, targets, waterfall contract and the
// promotional-ad server connector.
void RegisterCrossPromoModule(TypeRegistry& registry);

}  // namespace Velmora::CrossPromo
