#pragma once

#include <memory>

#include "framework/firebase/i_firebase.h"

namespace Velmora::Firebase {

// The analytics bridge of the process, made on first use from the first registered type
// implementing IFirebase; an Engine::Exception "No Firebase implementation found." without one.
class FirebaseWrapper {
 public:
  static constexpr const char* kNoImplementation = "No Firebase implementation found.";
  static std::shared_ptr<IFirebase> Firebase();
  // A new process's state: the next use makes a new bridge.
  static void Reset();
};

}  // namespace Velmora::Firebase
