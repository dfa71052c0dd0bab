#pragma once

#include <span>
#include <string_view>

#include "framework/core/reflection/type_registry.h"

namespace Velmora {

// Every framework module in the order its types are registered. The order decides the start order
// of services, so a module's place here is part of its behaviour: modules whose services are not
// built yet keep their place in FrameworkModuleOrder() and enter FrameworkModules() there.
std::span<const std::string_view> FrameworkModuleOrder();

// The registration functions of the modules this build contains, in FrameworkModuleOrder().
std::span<const ModuleRegistration> FrameworkModules();

// Registers FrameworkModules() into the process-wide registry; later calls do nothing.
void RegisterFrameworkModules();

}  // namespace Velmora
