#include "framework/core/initialization/framework_hooks.h"

#include "engine/scene/world.h"
#include "framework/core/core.h"
#include "framework/framework_modules.h"

namespace Velmora {

void InstallFrameworkHooks(Engine::World& world) {
  RegisterFrameworkModules();
  // AfterModulesRegistered: the system-locale provider's hook belongs here.
  // BeforeFirstScene: the application-environment cache's hook belongs here.
  world.AddStartupHook(Engine::StartupPhase::AfterFirstSceneLoaded, [] {
    // The main-thread id must be recorded (ThreadUtility::SetMainThreadId) before Core is touched.
    Core::Touch();
  });
}

}  // namespace Velmora
