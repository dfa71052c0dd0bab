#pragma once

#include "framework/core/reflection/type_registry.h"

namespace Velmora::Assets {

inline constexpr const char* kAssetsModuleName = "Velmora.Assets";

// Registers the assets service, its configuration node and the sidecar record.
void RegisterAssetsModule(TypeRegistry& registry);

}  // namespace Velmora::Assets
