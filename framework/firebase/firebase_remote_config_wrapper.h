#pragma once

#include <memory>

#include "framework/firebase/i_firebase_remote_config.h"

namespace Velmora::Firebase {

// The remote-configuration bridge of the process, made on first use from the first
// registered type implementing IFirebaseRemoteConfig; an Engine::Exception without one.
class FirebaseRemoteConfigWrapper {
 public:
  static constexpr const char* kNoImplementation = "No Firebase Remote Config implementation found.";
  static std::shared_ptr<IFirebaseRemoteConfig> FirebaseRemoteConfig();
  static void Reset();
};

}  // namespace Velmora::Firebase
