/*
 * Sets what a platform must supply for remote configuration: a start, a fetch that reports through
 * events, and the resulting table.
 */
#pragma once

#include "framework/firebase/i_firebase_remote_config_service.h"

namespace Velmora::Firebase {

// The platform side of remote configuration, behind FirebaseRemoteConfigService.
class IFirebaseRemoteConfig {
 public:
  static constexpr const char* kTypeName = "Velmora.Firebase.IFirebaseRemoteConfig";

  virtual ~IFirebaseRemoteConfig() = default;
  virtual ::Engine::Event<>& FirebaseRemoteConfigInitializedSuccessful() = 0;
  virtual ::Engine::Event<const RemoteConfigTable&>& RemoteConfigLoadingSucceeded() = 0;
  virtual ::Engine::Event<>& RemoteConfigLoadingFailed() = 0;
  virtual bool IsRemoteConfigInitialized() const = 0;
  virtual bool IsRemoteConfigLoaded() const = 0;
  virtual bool IsInitialized() const = 0;
  virtual const RemoteConfigTable& RemoteConfig() const = 0;
  virtual void FetchRemoteConfig() = 0;
  // When start-up waits for remote configuration, the handler calls this first and the service
  // calls it again on the same object, so an implementation must accept a second call.
  virtual void Initialize() = 0;
  virtual void Deinitialize() = 0;
};

}  // namespace Velmora::Firebase
