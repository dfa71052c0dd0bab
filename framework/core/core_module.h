#pragma once

#include "framework/core/reflection/type_registry.h"

namespace Velmora {

inline constexpr const char* kCoreModuleName = "Velmora.Core";

// Registers the framework core's types: the configuration node bases and the framework's nodes.
void RegisterCoreModule(TypeRegistry& registry);

}  // namespace Velmora
