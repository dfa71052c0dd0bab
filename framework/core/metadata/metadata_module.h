#pragma once

#include "framework/core/reflection/type_registry.h"

namespace Velmora {

inline constexpr const char* kMetadataModuleName = "Velmora.Metadata";

// Registers the application metadata service, its configuration node and the build-information node.
void RegisterMetadataModule(TypeRegistry& registry);

}  // namespace Velmora
