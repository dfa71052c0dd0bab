/*
 * Implements the static facade on top of one process-wide state object and one CoreInitializer
 * that is made on demand. Accessors go through Initializer(), whose first call loads the
 * configuration and may start the framework, and then read a slot in the state. The initializer
 * fills those slots through the setters in the binding it is given, so it needs no knowledge of
 * this class. Starting and stopping are handed on to it, wrapped in events and flags kept here.
 * Reset() empties the same state in place and is refused while a run is active.
 */
#include "framework/core/core.h"

#include "engine/core/ref.h"
#include "engine/core/run_state.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_functions.h"
#include "engine/scene/scene_manager.h"
#include "framework/assets/i_assets_service.h"
#include "framework/core/activity/i_activity_service.h"
#include "framework/core/config/config_tools.h"
#include "framework/core/config/framework_config_nodes.h"
#include "framework/core/exceptions/argument_exception.h"
#include "framework/core/exceptions/exceptions.h"
#include "framework/core/initialization/core_initializer.h"
#include "framework/core/input/i_input_service.h"
#include "framework/core/log/i_logger_configurator_service.h"
#include "framework/core/loop_host/i_loop_host_service.h"
#include "framework/core/reflection/type_registry.h"
#include "framework/core/services/i_adverts_service.h"
#include "framework/core/services/i_audio_service.h"
#include "framework/core/services/i_data_service.h"
#include "framework/core/services/i_plugins_service.h"
#include "framework/core/services/i_state_service.h"
#include "framework/core/services/i_ui_service.h"
#include "framework/localization/i_localization_service.h"

namespace Velmora {

namespace {

constexpr const char* kResetRefused = "Core cannot be reset while it is initialized, initializing or deinitializing";

// The service slots are written through the setters that MakeBinding() hands out and read by the
// accessors. The initializer owns the start-up records; this state shares ownership of the
// instances.
struct CoreState {
  TypeRegistry* registry = &TypeRegistry::Global();
  std::unique_ptr<CoreInitializer> initializer;
  bool touched = false;
  bool isShuttingDown = false;
  bool isDeinitializing = false;
  Engine::Ref<Engine::Scene> scene;

  std::shared_ptr<Data::IDataService> data;
  std::shared_ptr<IActivityService> activity;
  std::shared_ptr<States::IStateService> states;
  std::shared_ptr<UI::IUIService> ui;
  std::shared_ptr<ILoopHostService> loopHost;
  std::shared_ptr<ILoggerConfiguratorService> loggerConfigurator;
  std::shared_ptr<Localization::ILocalizationService> localization;
  std::shared_ptr<Input::IInputService> input;
  std::shared_ptr<Audio::IAudioService> audio;
  std::shared_ptr<Assets::IAssetsService> assets;
  std::shared_ptr<Advertisements::IAdvertsService> adverts;
  std::shared_ptr<Plugins::IPluginsService> plugins;
  std::shared_ptr<IRemoteConfigHandler> remoteConfigHandler;

  Engine::LockedEvent<> willInitialize;
  Engine::LockedEvent<> initializationSucceeded;
  Engine::LockedEvent<> initializationFailed;
  Engine::LockedEvent<> willDeinitialize;
  Engine::LockedEvent<> deinitialized;
};

// Reads the initializer directly rather than through Initializer(), so asking never creates one or
// triggers automatic start-up. With no initializer yet the answer is false.
bool IsBusy(const CoreState& state) {
  return state.initializer && (state.initializer->IsInitialized() || state.initializer->IsInitializing() ||
                               state.initializer->IsDeinitializing());
}

// The end of a run forgets the facade as a new process begins without it. A framework still running
// then (the game at exit) is left as it is: shutting it down is for whoever started it.
void ForgetRun();

// Built on first use, which also registers the end-of-run hook exactly once. The hook stays
// registered across Reset(), because Reset() changes the members and never the object itself.
CoreState& State() {
  static CoreState state;
  [[maybe_unused]] static const bool forgottenWithTheRun = (Engine::RunState::Add("Velmora.Core", &ForgetRun), true);
  return state;
}

void ForgetRun() {
  if (!IsBusy(State())) Core::Reset();
}

// Ties a service interface to its slot. Property("Audio", &CoreState::audio) yields an entry whose
// type is IAudioService and whose setter writes the audio slot. The initializer picks the entry by
// that type, not by the name. The cast gives null for a null instance or one that does not
// implement the interface, so the setter also serves to clear a slot.
template <typename I>
FacadeProperty Property(const char* name, std::shared_ptr<I> CoreState::*slot) {
  return {name, std::type_index(typeid(I)),
          [slot](const std::shared_ptr<ICoreServiceBase>& instance) { State().*slot = std::dynamic_pointer_cast<I>(instance); }};
}

// A new service slot needs an entry here as well as a member in CoreState; without it start-up has
// no way to fill the slot and Reset() would not clear it.
CoreFacadeBinding MakeBinding() {
  CoreFacadeBinding binding;
  binding.facadeName = Core::kFacadeName;
  binding.properties = {
      Property("Data", &CoreState::data),
      Property("Activity", &CoreState::activity),
      Property("States", &CoreState::states),
      Property("UI", &CoreState::ui),
      Property("LoopHost", &CoreState::loopHost),
      Property("LoggerConfigurator", &CoreState::loggerConfigurator),
      Property("Localization", &CoreState::localization),
      Property("Input", &CoreState::input),
      Property("Audio", &CoreState::audio),
      Property("Assets", &CoreState::assets),
      Property("Adverts", &CoreState::adverts),
      Property("Plugins", &CoreState::plugins),
  };
  // The remote handler has its own setter because it is not a core service and so cannot go
  // through the property list.
  binding.setRemoteConfigHandler = [](std::shared_ptr<IRemoteConfigHandler> handler) {
    State().remoteConfigHandler = std::move(handler);
  };
  return binding;
}

}  // namespace

// The registry is read only when the initializer is built, so a registry passed to Reset() counts
// from the next touch. The reference returned stays valid until Reset() destroys the object.
CoreInitializer& Core::Initializer() {
  CoreState& state = State();
  if (!state.initializer) state.initializer = std::make_unique<CoreInitializer>(*state.registry, MakeBinding());
  if (!state.touched) {
    // Set first: start-up itself touches Core again.
    state.touched = true;
    // Calls back into Initializer(), which then finds the initializer made and the flag set, and
    // returns directly instead of recursing.
    TryInitializeAutomatically();
  }
  return *state.initializer;
}

void Core::Touch() { Initializer(); }

void Core::TryInitializeAutomatically() {
  CoreInitializer& initializer = Initializer();
  initializer.InitializeLocalConfig();
  // The local configuration has to be loaded before this, since the flag is read from it. With no
  // configuration node the default, true, applies and the framework starts.
  if (initializer.ServicesFacadeConfig()->initializeCoreAutomatically) Initialize();
}

std::shared_ptr<Velmora::Config> Core::Config() { return Initializer().Config(); }

// In these accessors the comma makes the touch happen before the slot is read. A first call can
// therefore start the framework and already return the service that start-up created.
std::shared_ptr<Data::IDataService> Core::Data() { return Initializer(), State().data; }
std::shared_ptr<IActivityService> Core::Activity() { return Initializer(), State().activity; }
std::shared_ptr<States::IStateService> Core::States() { return Initializer(), State().states; }
std::shared_ptr<UI::IUIService> Core::UI() { return Initializer(), State().ui; }
std::shared_ptr<ILoopHostService> Core::LoopHost() { return Initializer(), State().loopHost; }
std::shared_ptr<ILoggerConfiguratorService> Core::LoggerConfigurator() { return Initializer(), State().loggerConfigurator; }
std::shared_ptr<Localization::ILocalizationService> Core::Localization() { return Initializer(), State().localization; }
std::shared_ptr<Input::IInputService> Core::Input() { return Initializer(), State().input; }
std::shared_ptr<Audio::IAudioService> Core::Audio() { return Initializer(), State().audio; }
std::shared_ptr<Assets::IAssetsService> Core::Assets() { return Initializer(), State().assets; }
std::shared_ptr<Advertisements::IAdvertsService> Core::Adverts() { return Initializer(), State().adverts; }
std::shared_ptr<Plugins::IPluginsService> Core::Plugins() { return Initializer(), State().plugins; }
std::shared_ptr<IRemoteConfigHandler> Core::RemoteConfigHandler() { return Initializer(), State().remoteConfigHandler; }

std::vector<std::shared_ptr<ICoreServiceBase>> Core::ServiceInstances() {
  std::vector<std::shared_ptr<ICoreServiceBase>> instances;
  for (const auto& record : Initializer().ServiceInitializers()) {
    // Records exist before their instances do, and one may have none, so empty ones are left out.
    if (record->ServiceInstance()) instances.push_back(record->ServiceInstance());
  }
  return instances;
}

// Even these queries count as a touch: the first one may run automatic start-up before it answers.
bool Core::IsInitialized() { return Initializer().IsInitialized(); }
bool Core::IsInitializing() { return Initializer().IsInitializing(); }
// Answered from the flags kept here, which are raised before the initializer begins its own work.
bool Core::IsDeinitializing() { return Initializer(), State().isDeinitializing; }
bool Core::IsShuttingDown() { return Initializer(), State().isShuttingDown; }

// Looks in three places in turn: the remembered scene if still loaded, a scene of that name, then
// a new one. It works on the state alone and does not trigger start-up.
Engine::Scene* Core::Scene() {
  CoreState& state = State();
  if (Engine::Scene* scene = state.scene.Get(); scene != nullptr && scene->IsLoaded()) return scene;
  Engine::Scene* scene = Engine::SceneManager::GetSceneByName(kSceneName);
  if (scene == nullptr) scene = Engine::SceneManager::CreateScene(kSceneName);
  state.scene = scene;
  return scene;
}

void Core::Initialize(std::function<void(bool)> callback) {
  CoreInitializer& initializer = Initializer();
  if (initializer.IsInitialized() || initializer.IsInitializing()) return;
  // Raised before the initializer does anything, so listeners can act ahead of service creation.
  State().willInitialize.Raise();
  initializer.InitializeLocalConfig();
  // The event is raised before the caller's callback. When start-up ends in an exception, both
  // have already been told of the failure before it reaches the caller.
  initializer.Initialize([callback = std::move(callback)](bool result) {
    // A state service, when one is installed, would be started here; this framework build has none.
    if (result) {
      State().initializationSucceeded.Raise();
    } else {
      State().initializationFailed.Raise();
    }
    if (callback) callback(result);
  });
}

// Unlike ShutDown(), this empties the framework's scene first and always asks for the service
// instances to be cleared. If the framework is not initialised, the initializer calls back at
// once, so both events are still raised.
void Core::Deinitialize(std::function<void()> callback) {
  CoreInitializer& initializer = Initializer();
  CoreState& state = State();
  state.willDeinitialize.Raise();
  // Set before the scene's objects are destroyed, so code running in their destruction can already
  // see that the framework is going down.
  state.isDeinitializing = true;
  if (Engine::Scene* scene = state.scene.Get(); scene != nullptr && scene->IsLoaded()) {
    for (Engine::SceneObject* root : scene->RootObjects()) Engine::Destroy(*root);
  }
  initializer.Deinitialize(true, [callback = std::move(callback)] {
    State().isDeinitializing = false;
    State().deinitialized.Raise();
    if (callback) callback();
  });
}

// Leaves the scene's objects alone and lets the caller decide whether service instances are
// cleared. The shutting-down flag covers the same span as the deinitializing flag and tells the
// two ways of stopping apart.
void Core::ShutDown(bool clearServiceInstances, std::function<void()> callback) {
  CoreInitializer& initializer = Initializer();
  CoreState& state = State();
  state.isShuttingDown = true;
  state.willDeinitialize.Raise();
  state.isDeinitializing = true;
  initializer.Deinitialize(clearServiceInstances, [callback = std::move(callback)] {
    // Both flags drop before the event, so its listeners already see the finished state.
    State().isShuttingDown = false;
    State().isDeinitializing = false;
    State().deinitialized.Raise();
    if (callback) callback();
  });
}

void Core::RequestBack() {
  // Back requests go to the user-interface service's topmost handler, else to the state service;
  // neither exists in this framework build, so there is nobody to ask.
}

// Reached without touching the initializer, so a listener can subscribe before automatic start-up
// and still hear its events.
Engine::LockedEvent<>& Core::WillInitialize() { return State().willInitialize; }
Engine::LockedEvent<>& Core::InitializationSucceeded() { return State().initializationSucceeded; }
Engine::LockedEvent<>& Core::InitializationFailed() { return State().initializationFailed; }
Engine::LockedEvent<>& Core::WillDeinitialize() { return State().willDeinitialize; }
Engine::LockedEvent<>& Core::Deinitialized() { return State().deinitialized; }

void Core::Reset(TypeRegistry& registry) {
  CoreState& state = State();
  if (IsBusy(state)) {
    Exceptions::Throw(ArgumentException(kResetRefused));
    // Needed because the call above returns when the policy is to log instead of throw; the
    // running state must then stay as it is.
    return;
  }
  state.initializer.reset();
  state.registry = &registry;
  state.touched = false;
  state.isShuttingDown = false;
  state.isDeinitializing = false;
  state.scene.Reset();
  // Uses the binding's own setters, so the slots cleared are exactly those start-up can fill.
  for (const FacadeProperty& property : MakeBinding().properties) property.set(nullptr);
  state.remoteConfigHandler.reset();
  // Cleared rather than replaced: references returned earlier by the accessors remain valid, but
  // their subscribers are gone.
  state.willInitialize.Clear();
  state.initializationSucceeded.Clear();
  state.initializationFailed.Clear();
  state.willDeinitialize.Clear();
  state.deinitialized.Clear();
  // Without this the next start could be served configuration cached by the run just forgotten.
  ConfigTools::ResetConfigCache();
}

void Core::Reset() { Reset(TypeRegistry::Global()); }

}  // namespace Velmora
