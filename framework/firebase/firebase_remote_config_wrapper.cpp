#include "framework/firebase/firebase_remote_config_wrapper.h"

#include "engine/core/run_state.h"
#include "framework/firebase/bridge_wrapper.h"

namespace Velmora::Firebase {

std::shared_ptr<IFirebaseRemoteConfig> FirebaseRemoteConfigWrapper::FirebaseRemoteConfig() {
  // The bridge is made for the run; the next one makes its own.
  [[maybe_unused]] static const bool forgottenWithTheRun =
      (::Engine::RunState::Add("Velmora.Firebase.FirebaseRemoteConfigWrapper", &FirebaseRemoteConfigWrapper::Reset), true);
  return BridgeWrapper<IFirebaseRemoteConfig>::Get(kNoImplementation);
}
void FirebaseRemoteConfigWrapper::Reset() { BridgeWrapper<IFirebaseRemoteConfig>::Reset(); }

}  // namespace Velmora::Firebase
