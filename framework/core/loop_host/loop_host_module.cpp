#include "framework/core/loop_host/loop_host_module.h"

#include "engine/scene/world.h"
#include "framework/core/loop_host/loop_host_service.h"
#include "framework/core/log/i_logger_configurator_service.h"
#include "framework/core/reflection/type_builder.h"
#include "framework/core/services/service_declarations.h"
#include "framework/core/threading/thread_utility.h"

namespace Velmora {

void RegisterLoopHostModule(TypeRegistry& registry) {
  // The interface and its declarations come with the services module.
  registry.Add<LoopHostService>("Velmora.Engine.LoopHostService")
      .Base<CoreService>()
      .Base<ICoreService>()
      .Base<ILoopHostService>()
      .Declare(InitializeAfterServices{ServiceNames<ILoggerConfiguratorService>(registry)});
}

void InstallMainThreadHook(::Engine::World& world) {
  world.AddStartupHook(::Engine::StartupPhase::AfterFirstSceneLoaded, [] { ThreadUtility::SetMainThreadId(); });
}

}  // namespace Velmora
