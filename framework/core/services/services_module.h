#pragma once

#include "framework/core/reflection/type_registry.h"

namespace Velmora {

inline constexpr const char* kServicesModuleName = "Velmora.Core.Services";

// The service contracts and bases, every facade and module service interface with its
// declarations, and the start-up's own types (the remote-configuration handlers).
void RegisterServicesModule(TypeRegistry& registry);

}  // namespace Velmora
