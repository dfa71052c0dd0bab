/*
 * Starts and stops the process's analytics bridge with the service; the bridge may already be
 * running after FirebaseRemoteConfigHandler's early Initialize.
 */
#include "framework/firebase/firebase_service.h"

#include "framework/firebase/firebase_wrapper.h"

namespace Velmora::Firebase {

FirebaseService::FirebaseService() : firebase_(FirebaseWrapper::Firebase()) {}

void FirebaseService::OnInitialize() {
  firebase_->Initialize();
  SetInitialized(true);
}

void FirebaseService::OnDeinitialize() {
  firebase_->Deinitialize();
  SetInitialized(false);
}

}  // namespace Velmora::Firebase
