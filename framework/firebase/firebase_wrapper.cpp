#include "framework/firebase/firebase_wrapper.h"

#include "engine/core/run_state.h"
#include "framework/firebase/bridge_wrapper.h"

namespace Velmora::Firebase {

std::shared_ptr<IFirebase> FirebaseWrapper::Firebase() {
  // The bridge is made for the run; the next one makes its own.
  [[maybe_unused]] static const bool forgottenWithTheRun =
      (::Engine::RunState::Add("Velmora.Firebase.FirebaseWrapper", &FirebaseWrapper::Reset), true);
  return BridgeWrapper<IFirebase>::Get(kNoImplementation);
}
void FirebaseWrapper::Reset() { BridgeWrapper<IFirebase>::Reset(); }

}  // namespace Velmora::Firebase
