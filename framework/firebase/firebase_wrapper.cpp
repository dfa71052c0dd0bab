#include "framework/firebase/firebase_wrapper.h"

#include "framework/firebase/bridge_wrapper.h"

namespace Velmora::Firebase {

std::shared_ptr<IFirebase> FirebaseWrapper::Firebase() { return BridgeWrapper<IFirebase>::Get(kNoImplementation); }
void FirebaseWrapper::Reset() { BridgeWrapper<IFirebase>::Reset(); }

}  // namespace Velmora::Firebase
