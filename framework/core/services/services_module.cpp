/*
 * Fills the type registry with the service contracts, their abstract bases, the service interfaces
 * and the remote-configuration handler types. Two templates turn the constants on each interface
 * into declarations: facades get a configuration key and a default implementation name, modules
 * get an identifying marker. No service is created here; the registry only receives descriptions
 * that can be read back later.
 */
#include "framework/core/services/services_module.h"

#include "framework/assets/i_assets_service.h"
#include "framework/core/activity/i_activity_service.h"
#include "framework/core/initialization/i_remote_config_handler.h"
#include "framework/core/initialization/plugins_remote_config_handler.h"
#include "framework/core/input/i_input_service.h"
#include "framework/core/log/i_logger_configurator_service.h"
#include "framework/core/loop_host/i_loop_host_service.h"
#include "framework/core/metadata/i_application_metadata_service.h"
#include "framework/core/reflection/type_builder.h"
#include "framework/core/services/i_adverts_service.h"
#include "framework/core/services/i_audio_service.h"
#include "framework/core/services/i_data_service.h"
#include "framework/core/services/i_date_time_provider_service.h"
#include "framework/core/services/i_plugins_service.h"
#include "framework/core/services/i_state_service.h"
#include "framework/core/services/i_ui_service.h"
#include "framework/core/services/service_declarations.h"
#include "framework/firebase/i_firebase_crashlytics_service.h"
#include "framework/firebase/i_firebase_remote_config_service.h"
#include "framework/firebase/i_firebase_service.h"
#include "framework/localization/i_localization_service.h"
#include "framework/privacy/i_advertisements_service.h"
#include "framework/privacy/i_advertising_id_service.h"
#include "framework/privacy/i_consent_service.h"

namespace Velmora {

namespace {
template <typename I>
void AddFacadeInterface(TypeRegistry& registry) {
  registry.Add<I>(I::kTypeName)
      .Interface()
      .template Base<ICoreService>()
      .Declare(ServiceTypeKey{I::kTypeKey, I::kDefaultType})
      .Declare(ServiceInitializationConfiguration{I::kFailCoreInitialization});
}

// Differs from the facade form in declaring no ServiceTypeKey: configuration has no key to choose
// an implementation by, so an implementing class is recognised through the interface itself.
template <typename I>
void AddModuleInterface(TypeRegistry& registry) {
  registry.Add<I>(I::kTypeName)
      .Interface()
      .template Base<ICoreService>()
      .Declare(ServiceIdentifyingType{})
      .Declare(ServiceInitializationConfiguration{I::kFailCoreInitialization});
}
}  // namespace

// Should run before ServiceNames is used with these types, because a type that is not yet
// registered yields an empty name there, and that matches nothing.
void RegisterServicesModule(TypeRegistry& registry) {
  // These contracts carry no kTypeName constant, so their names are written out here. Each base is
  // registered ahead of the types that refer to it.
  registry.Add<ICoreServiceBase>("Velmora.ICoreServiceBase").Interface();
  registry.Add<ICoreService>("Velmora.ICoreService").Interface().Base<ICoreServiceBase>();
  registry.Add<IAsyncCoreService>("Velmora.IAsyncCoreService").Interface().Base<ICoreServiceBase>();
  registry.Add<CoreService>("Velmora.CoreService").Abstract().Base<ICoreService>();
  // Both bases are listed because the class inherits both; the two paths meet again in
  // ICoreServiceBase, which is a virtual base in C++.
  registry.Add<AsyncCoreService>("Velmora.AsyncCoreService").Abstract().Base<ICoreService>().Base<IAsyncCoreService>();

  // Registration order is the order in which services that require every facade service visit
  // them, so it decides the start order: the loop host before the assets it drives, then the
  // activity and input facades.
  AddFacadeInterface<Data::IDataService>(registry);
  AddFacadeInterface<States::IStateService>(registry);
  AddFacadeInterface<UI::IUIService>(registry);
  AddFacadeInterface<IDateTimeProviderService>(registry);
  AddFacadeInterface<ILoggerConfiguratorService>(registry);
  AddFacadeInterface<ILoopHostService>(registry);
  AddFacadeInterface<Localization::ILocalizationService>(registry);
  AddFacadeInterface<Assets::IAssetsService>(registry);
  AddFacadeInterface<IActivityService>(registry);
  AddFacadeInterface<Input::IInputService>(registry);
  AddFacadeInterface<Audio::IAudioService>(registry);
  AddFacadeInterface<Advertisements::IAdvertsService>(registry);
  AddFacadeInterface<Plugins::IPluginsService>(registry);

  // Having no ServiceTypeKey, these are not facades, so a service that relies on one should name
  // it in its own declarations rather than count on the rule that covers every facade.
  AddModuleInterface<Metadata::IApplicationMetadataService>(registry);
  AddModuleInterface<Privacy::IConsentService>(registry);
  AddModuleInterface<Firebase::IFirebaseService>(registry);
  AddModuleInterface<Firebase::IFirebaseRemoteConfigService>(registry);
  AddModuleInterface<Firebase::IFirebaseCrashlyticsService>(registry);
  AddModuleInterface<Privacy::IAdvertisingIdService>(registry);
  AddModuleInterface<Privacy::IAdvertisementsService>(registry);

  // Handlers are not services: they get neither the ICoreService base nor service declarations.
  // The second is marked neither interface nor abstract, unlike the bases above.
  registry.Add<IRemoteConfigHandler>("Velmora.Initialization.IRemoteConfigHandler").Interface();
  registry.Add<PluginsRemoteConfigHandler>(PluginsRemoteConfigHandler::kTypeName).Base<IRemoteConfigHandler>();
}

}  // namespace Velmora
