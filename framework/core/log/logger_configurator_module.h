#pragma once

#include "framework/core/reflection/type_registry.h"

namespace Velmora {

inline constexpr const char* kLoggerConfiguratorModuleName = "Velmora.FilteredLoggerConfigurator";

// Registers the logger's configuration node and its records, and the logger configurator service.
// The node's loader is installed with the logger separately (LoggerConfiguratorOutputLoader::Install),
// once per process, by the program's start-up.
void RegisterLoggerConfiguratorModule(TypeRegistry& registry);

}  // namespace Velmora
