#include "framework/firebase/firebase_remote_config_wrapper.h"

#include "framework/firebase/bridge_wrapper.h"

namespace Velmora::Firebase {

std::shared_ptr<IFirebaseRemoteConfig> FirebaseRemoteConfigWrapper::FirebaseRemoteConfig() {
  return BridgeWrapper<IFirebaseRemoteConfig>::Get(kNoImplementation);
}
void FirebaseRemoteConfigWrapper::Reset() { BridgeWrapper<IFirebaseRemoteConfig>::Reset(); }

}  // namespace Velmora::Firebase
