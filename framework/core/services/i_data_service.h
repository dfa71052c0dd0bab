#pragma once

#include "framework/core/services/core_service.h"

namespace Velmora::Data {

// Saved game data. Not installed in this game.
// A facade service: configuration chooses its implementation.
class IDataService : public virtual ::Velmora::ICoreService {
 public:
  static constexpr const char* kTypeName = "Velmora.Data.IDataService";
  static constexpr const char* kTypeKey = "dataServiceType";
  static constexpr const char* kDefaultType = "Velmora.Data.DataService";
  static constexpr bool kFailCoreInitialization = true;
};

}  // namespace Velmora::Data
