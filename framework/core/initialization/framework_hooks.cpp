#include "framework/core/initialization/framework_hooks.h"

#include "engine/scene/world.h"
#include "framework/core/core.h"
#include "framework/core/log/logger_configurator_output_loader.h"
#include "framework/core/loop_host/loop_host_module.h"
#include "framework/core/metadata/system_locale_provider.h"
#include "framework/core/utility/app_environment.h"
#include "framework/framework_modules.h"

namespace Velmora {

void InstallFrameworkHooks(Engine::World& world) {
  // Before anything logs: the logger reads its configuration once, when it is made.
  FilteredLoggerConfigurator::LoggerConfiguratorOutputLoader::Install();
  RegisterFrameworkModules();
  Metadata::InstallSystemLocaleProvider(world);
  world.AddStartupHook(::Engine::StartupPhase::BeforeFirstScene, [] { Runtime::AppEnvironment::CacheRuntimeValues(); });
  // Installed first, so the main thread is recorded before Core is touched: services created by the
  // start-up post to the main thread.
  InstallMainThreadHook(world);
  world.AddStartupHook(::Engine::StartupPhase::AfterFirstSceneLoaded, [] { Core::Touch(); });
}

}  // namespace Velmora
