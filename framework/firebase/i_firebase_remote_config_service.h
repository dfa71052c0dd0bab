#pragma once

#include "framework/core/services/core_service.h"

namespace Velmora::Firebase {

// The remote text-to-text configuration table.
// Identifies the module service that implements it.
class IFirebaseRemoteConfigService : public virtual ::Velmora::ICoreService {
 public:
  static constexpr const char* kTypeName = "Velmora.Firebase.IFirebaseRemoteConfigService";
  static constexpr bool kFailCoreInitialization = true;
};

}  // namespace Velmora::Firebase
