#pragma once

#include "framework/core/services/core_service.h"

namespace Velmora::Firebase {

// Analytics events and user properties.
// Identifies the module service that implements it.
class IFirebaseService : public virtual ::Velmora::ICoreService {
 public:
  static constexpr const char* kTypeName = "Velmora.Firebase.IFirebaseService";
  static constexpr bool kFailCoreInitialization = true;
};

}  // namespace Velmora::Firebase
