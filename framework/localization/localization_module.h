#pragma once

#include "framework/core/reflection/type_registry.h"

namespace Velmora::Localization {

inline constexpr const char* kLocalizationModuleName = "Velmora.Localization";

// Registers the localization service, its configuration node and the records it reads.
void RegisterLocalizationModule(TypeRegistry& registry);

}  // namespace Velmora::Localization
