#pragma once

#include <functional>
#include <memory>

#include "engine/core/event.h"
#include "framework/core/config/config.h"
#include "framework/core/initialization/i_remote_config_handler.h"
#include "framework/core/services/core_service.h"

namespace Engine {
class Scene;
}

namespace Velmora {

class CoreInitializer;
class TypeRegistry;
class ILoopHostService;
class ILoggerConfiguratorService;
class IActivityService;
namespace Data {
class IDataService;
}
namespace States {
class IStateService;
}
namespace UI {
class IUIService;
}
namespace Localization {
class ILocalizationService;
}
namespace Input {
class IInputService;
}
namespace Audio {
class IAudioService;
}
namespace Assets {
class IAssetsService;
}
namespace Advertisements {
class IAdvertsService;
}
namespace Plugins {
class IPluginsService;
}

// The framework's static facade: its configuration, its services and their lifecycle. The first
// touch of any member runs automatic start-up when the configuration asks for it
// ("servicesFacade/initializeCoreAutomatically"). Main thread only, except that the five events
// may be subscribed to from any thread.
class Core {
 public:
  static constexpr const char* kSceneName = "Core";
  static constexpr const char* kFacadeName = "Velmora.Core";

  static std::shared_ptr<Velmora::Config> Config();

  // Null until start-up created the service, and for services this build does not install.
  static std::shared_ptr<::Velmora::Data::IDataService> Data();
  static std::shared_ptr<::Velmora::IActivityService> Activity();
  static std::shared_ptr<::Velmora::States::IStateService> States();
  static std::shared_ptr<::Velmora::UI::IUIService> UI();
  static std::shared_ptr<::Velmora::ILoopHostService> LoopHost();
  static std::shared_ptr<::Velmora::ILoggerConfiguratorService> LoggerConfigurator();
  static std::shared_ptr<::Velmora::Localization::ILocalizationService> Localization();
  static std::shared_ptr<::Velmora::Localization::ILocalizationService> Locale() { return Localization(); }
  static std::shared_ptr<::Velmora::Input::IInputService> Input();
  static std::shared_ptr<::Velmora::Audio::IAudioService> Audio();
  static std::shared_ptr<::Velmora::Assets::IAssetsService> Assets();
  static std::shared_ptr<::Velmora::Advertisements::IAdvertsService> Adverts();
  static std::shared_ptr<::Velmora::Plugins::IPluginsService> Plugins();
  static std::shared_ptr<IRemoteConfigHandler> RemoteConfigHandler();

  // The first created service, in start order, that is a T; it need not be initialised yet.
  template <typename T>
  static std::shared_ptr<T> GetService() {
    for (const auto& instance : ServiceInstances()) {
      if (auto service = std::dynamic_pointer_cast<T>(instance)) return service;
    }
    return nullptr;
  }
  template <typename T>
  static std::shared_ptr<T> GetModule() {
    return GetService<T>();
  }

  static bool IsInitialized();
  static bool IsInitializing();
  static bool IsDeinitializing();
  static bool IsShuttingDown();

  // The scene holding the framework's persistent objects, made again when it is no longer loaded.
  static Engine::Scene* Scene();

  // Nothing happens, and `callback` is never called, when initialised or initialising already.
  static void Initialize(std::function<void(bool)> callback = {});
  static void Deinitialize(std::function<void()> callback = {});
  static void ShutDown(bool clearServiceInstances, std::function<void()> callback = {});
  static void RequestBack();

  static Engine::LockedEvent<>& WillInitialize();
  static Engine::LockedEvent<>& InitializationSucceeded();
  static Engine::LockedEvent<>& InitializationFailed();
  static Engine::LockedEvent<>& WillDeinitialize();
  static Engine::LockedEvent<>& Deinitialized();

  // The first-touch step, for the load hook: loads the configuration and starts when asked to.
  static void TryInitializeAutomatically();
  // Makes sure the facade exists; the first call runs TryInitializeAutomatically.
  static void Touch();

  // Returns the facade to its untouched state and takes its types from `registry` from now on: a
  // fresh run, as a new process would begin it. Refused while initialised or busy. The end of a run
  // (RunState) does the same with the global registry when the framework is not running.
  static void Reset(TypeRegistry& registry);
  static void Reset();

 private:
  static std::vector<std::shared_ptr<ICoreServiceBase>> ServiceInstances();
  static CoreInitializer& Initializer();
};

}  // namespace Velmora
