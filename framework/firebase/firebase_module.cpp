/*
 * Describes the Firebase types to the type registry in three groups: analytics, remote config and
 * crash reporting. Entries give a type's name and its bases, fields or values, and the services
 * also declare what they require: FirebaseService needs consent, while the remote config and crash
 * services need the Firebase service. The platform bridges are created later by BridgeWrapper,
 * which finds them through these entries.
 */
#include "framework/firebase/firebase_module.h"

#include "framework/core/initialization/i_remote_config_handler.h"
#include "framework/core/reflection/type_builder.h"
#include "framework/core/services/service_declarations.h"
#include "framework/firebase/android_firebase.h"
#include "framework/firebase/android_firebase_crashlytics_service.h"
#include "framework/firebase/android_firebase_remote_config.h"
#include "framework/firebase/firebase_remote_config_config_node.h"
#include "framework/firebase/firebase_remote_config_handler.h"
#include "framework/firebase/firebase_remote_config_service.h"
#include "framework/firebase/firebase_service.h"
#include "framework/privacy/i_consent_service.h"

namespace Velmora::Firebase {

// The service interfaces and their declarations come with the services module.

void RegisterFirebaseModule(TypeRegistry& registry) {
  registry.Add<IFirebase>(IFirebase::kTypeName).Interface();
  // BridgeWrapper searches the types inheriting IFirebase, so this base is what makes the bridge
  // findable; with no such type its Get throws the caller's message.
  registry.Add<AndroidFirebase>(AndroidFirebase::kTypeName).Base<IFirebase>();
  registry.Add<FirebaseService>(FirebaseService::kTypeName)
      .Base<CoreService>()
      .Base<ICoreService>()
      .Base<IFirebaseService>()
      .Declare(RequiredServices{ServiceNames<Privacy::IConsentService>(registry)});
}

void RegisterRemoteConfigModule(TypeRegistry& registry) {
  registry.Add<RemoteConfigEditorMode>("Velmora.Firebase.RemoteConfigEditorMode")
      .Value("Disabled", RemoteConfigEditorMode::Disabled)
      .Value("UseAndroidConfiguration", RemoteConfigEditorMode::UseAndroidConfiguration)
      .Value("UseWebglConfiguration", RemoteConfigEditorMode::UseWebglConfiguration);
  // The field names are texts of their own: renaming a C++ member does not change the name it is
  // registered under.
  registry.Add<FirebaseRemoteConfigConfigNode>("Velmora.Firebase.FirebaseRemoteConfigConfigNode")
      .Base<ConfigNode>()
      .Field("remoteConfigEditorMode", &FirebaseRemoteConfigConfigNode::remoteConfigEditorMode)
      .Field("appId", &FirebaseRemoteConfigConfigNode::appId)
      .Field("apiKey", &FirebaseRemoteConfigConfigNode::apiKey)
      .Field("projectId", &FirebaseRemoteConfigConfigNode::projectId)
      .Field("coreDiffKey", &FirebaseRemoteConfigConfigNode::coreDiffKey);

  registry.Add<IFirebaseRemoteConfig>(IFirebaseRemoteConfig::kTypeName).Interface();
  // Found by its base in the same way as the analytics bridge; it is not a service and declares no
  // requirements.
  registry.Add<AndroidFirebaseRemoteConfig>(AndroidFirebaseRemoteConfig::kTypeName).Base<IFirebaseRemoteConfig>();
  registry.Add<FirebaseRemoteConfigService>(FirebaseRemoteConfigService::kTypeName)
      .Base<CoreService>()
      .Base<ICoreService>()
      .Base<IFirebaseRemoteConfigService>()
      .Declare(RequiredServices{ServiceNames<IFirebaseService>(registry)});
  // Registered under the handler interface only, with no required services declared.
  registry.Add<FirebaseRemoteConfigHandler>(FirebaseRemoteConfigHandler::kTypeName).Base<IRemoteConfigHandler>();
}

void RegisterCrashlyticsModule(TypeRegistry& registry) {
  // Registered directly as the service: this class calls the plug-in itself, with no separate
  // bridge type in between.
  registry.Add<AndroidFirebaseCrashlyticsService>(AndroidFirebaseCrashlyticsService::kTypeName)
      .Base<CoreService>()
      .Base<ICoreService>()
      .Base<IFirebaseCrashlyticsService>()
      .Declare(RequiredServices{ServiceNames<IFirebaseService>(registry)});
}

}  // namespace Velmora::Firebase
