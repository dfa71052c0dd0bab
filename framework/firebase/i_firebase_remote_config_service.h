#pragma once

#include "engine/core/event.h"
#include "framework/core/services/core_service.h"
#include "framework/firebase/remote_config_table.h"

namespace Velmora::Firebase {

// The remote text-to-text configuration table.
// Identifies the module service that implements it.
class IFirebaseRemoteConfigService : public virtual ::Velmora::ICoreService {
 public:
  static constexpr const char* kTypeName = "Velmora.Firebase.IFirebaseRemoteConfigService";
  static constexpr bool kFailCoreInitialization = true;

  // All three are raised on the main thread.
  virtual ::Engine::Event<>& FirebaseRemoteConfigInitializedSuccessful() = 0;
  virtual ::Engine::Event<const RemoteConfigTable&>& RemoteConfigLoadingSucceeded() = 0;
  virtual ::Engine::Event<>& RemoteConfigLoadingFailed() = 0;
  virtual bool IsRemoteConfigInitialized() const = 0;
  // At least one entry arrived.
  virtual bool IsRemoteConfigLoaded() const = 0;
  // The one table of the process: every successful fetch refills it in place.
  virtual const RemoteConfigTable& RemoteConfig() const = 0;
  // The outcome comes through the two loading events.
  virtual void FetchRemoteConfig() = 0;
};

}  // namespace Velmora::Firebase
