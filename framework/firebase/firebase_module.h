#pragma once

#include "framework/core/reflection/type_registry.h"

namespace Velmora::Firebase {

inline constexpr const char* kFirebaseModuleName = "Velmora.Firebase";
inline constexpr const char* kRemoteConfigModuleName = "Velmora.Firebase.RemoteConfig";
inline constexpr const char* kCrashlyticsModuleName = "Velmora.Firebase.Crashlytics";

// The analytics bridge and service.
void RegisterFirebaseModule(TypeRegistry& registry);
// The remote-configuration bridge, service, configuration node and start-up handler.
void RegisterRemoteConfigModule(TypeRegistry& registry);
// The crash-reporting service.
void RegisterCrashlyticsModule(TypeRegistry& registry);

}  // namespace Velmora::Firebase
