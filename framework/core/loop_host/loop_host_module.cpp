/*
 * Describes the loop host service to the type registry and, separately, hooks the recording of the
 * main thread into the world's startup.
 */
#include "framework/core/loop_host/loop_host_module.h"

#include "engine/scene/world.h"
#include "framework/core/loop_host/loop_host_service.h"
#include "framework/core/reflection/type_builder.h"
#include "framework/core/threading/thread_utility.h"

namespace Velmora {

void RegisterLoopHostModule(TypeRegistry& registry) {
  registry.Add<ILoopHostService>("Velmora.Engine.ILoopHostService").Interface().Base<ICoreService>();
  registry.Add<LoopHostService>("Velmora.Engine.LoopHostService")
      .Base<CoreService>()
      .Base<ICoreService>()
      .Base<ILoopHostService>();
}

void InstallMainThreadHook(::Engine::World& world) {
  // Installing the hook records nothing by itself; SetMainThreadId is called when the hook runs.
  world.AddStartupHook(::Engine::StartupPhase::AfterFirstSceneLoaded, [] { ThreadUtility::SetMainThreadId(); });
}

}  // namespace Velmora
