/*
 * Holds the fixed list of framework modules and hands their registration functions to the global
 * type registry. One table gives the full order by name, the other pairs names with functions, and
 * RegisterFrameworkModules passes the second one on in its written order.
 */
#include "framework/framework_modules.h"

#include <array>

#include "framework/assets/assets_module.h"
#include "framework/core/activity/activity_service.h"
#include "framework/core/core_module.h"
#include "framework/core/input/input_service.h"
#include "framework/core/log/logger_configurator_module.h"
#include "framework/core/loop_host/loop_host_module.h"
#include "framework/core/metadata/metadata_module.h"
#include "framework/core/services/services_module.h"
#include "framework/crosspromo/crosspromo_module.h"
#include "framework/firebase/firebase_module.h"
#include "framework/localization/localization_module.h"
#include "framework/privacy/privacy_modules.h"

namespace Velmora {

namespace {

// The size is written out: a seventeenth name needs a larger number to compile, while removing a
// name without lowering it leaves an empty name at the end.
constexpr std::array<std::string_view, 16> kModuleOrder = {
    kCoreModuleName,
    kServicesModuleName,
    "Velmora.Metadata",
    "Velmora.FilteredLoggerConfigurator",
    "Velmora.Engine",
    "Velmora.Localization",
    "Velmora.Assets",
    "Velmora.Activity",
    "Velmora.Input",
    "Velmora.Consent",
    "Velmora.Firebase",
    "Velmora.Gaid",
    "Velmora.CrossPromo",
    "Velmora.Advertisements",
    "Velmora.Firebase.RemoteConfig",
    "Velmora.Firebase.Crashlytics",
};

// The rows repeat the sequence of kModuleOrder by hand, so a module that moves or is added has to
// change in both tables at the same place.
const ModuleRegistration kModules[] = {
    {kCoreModuleName, RegisterCoreModule},
    {kServicesModuleName, RegisterServicesModule},
    {"Velmora.Metadata", RegisterMetadataModule},
    {kLoggerConfiguratorModuleName, RegisterLoggerConfiguratorModule},
    {"Velmora.Engine", RegisterLoopHostModule},
    {Localization::kLocalizationModuleName, Localization::RegisterLocalizationModule},
    {Assets::kAssetsModuleName, Assets::RegisterAssetsModule},
    {"Velmora.Activity", RegisterActivityModule},
    {"Velmora.Input", Input::RegisterInputModule},
    {"Velmora.Consent", Privacy::RegisterConsentModule},
    {Firebase::kFirebaseModuleName, Firebase::RegisterFirebaseModule},
    {"Velmora.Gaid", Privacy::RegisterGaidModule},
    {CrossPromo::kCrossPromoModuleName, CrossPromo::RegisterCrossPromoModule},
    {"Velmora.Advertisements", Privacy::RegisterAdvertisementsModule},
    {Firebase::kRemoteConfigModuleName, Firebase::RegisterRemoteConfigModule},
    {Firebase::kCrashlyticsModuleName, Firebase::RegisterCrashlyticsModule},
};

}  // namespace

// The returned spans view arrays with static storage, so they stay valid for the whole run and
// callers own nothing.
std::span<const std::string_view> FrameworkModuleOrder() { return kModuleOrder; }

std::span<const ModuleRegistration> FrameworkModules() { return kModules; }

void RegisterFrameworkModules() { TypeRegistry::Global().RegisterModules(FrameworkModules()); }

}  // namespace Velmora
