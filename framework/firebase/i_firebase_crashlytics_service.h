#pragma once

#include "framework/core/services/core_service.h"

namespace Velmora::Firebase {

// Crash reports: custom keys, messages, exceptions.
// Identifies the module service that implements it.
class IFirebaseCrashlyticsService : public virtual ::Velmora::ICoreService {
 public:
  static constexpr const char* kTypeName = "Velmora.Firebase.IFirebaseCrashlyticsService";
  static constexpr bool kFailCoreInitialization = true;
};

}  // namespace Velmora::Firebase
