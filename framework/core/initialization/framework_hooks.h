#pragma once

namespace Engine {
class World;
}

namespace Velmora {

// Registers the framework's modules and adds its start-up hooks to the world: once the first scene
// has loaded, Core is touched, which starts the framework when its configuration asks for it.
// Call before World::Start.
void InstallFrameworkHooks(Engine::World& world);

}  // namespace Velmora
