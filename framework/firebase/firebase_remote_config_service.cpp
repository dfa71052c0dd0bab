/*
 * Starts and stops the process's remote-configuration bridge with the service, which counts as
 * initialised once the bridge's Initialize returns, without waiting for the bridge's own success
 * event.
 */
#include "framework/firebase/firebase_remote_config_service.h"

#include "framework/firebase/firebase_remote_config_wrapper.h"

namespace Velmora::Firebase {

FirebaseRemoteConfigService::FirebaseRemoteConfigService() : bridge_(FirebaseRemoteConfigWrapper::FirebaseRemoteConfig()) {}

void FirebaseRemoteConfigService::OnInitialize() {
  bridge_->Initialize();
  SetInitialized(true);
}

void FirebaseRemoteConfigService::OnDeinitialize() {
  bridge_->Deinitialize();
  SetInitialized(false);
}

}  // namespace Velmora::Firebase
