#pragma once

#include "framework/core/reflection/type_registry.h"

namespace Engine {
class World;
}

namespace Velmora {

inline constexpr const char* kLoopHostModuleName = "Velmora.Engine";

// Registers the loop host's service interface and implementation.
void RegisterLoopHostModule(TypeRegistry& registry);

// Records the main thread for ThreadUtility once the first scene has loaded.
void InstallMainThreadHook(::Engine::World& world);

}  // namespace Velmora
