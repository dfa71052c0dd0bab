#pragma once

#include "framework/core/services/core_service.h"

namespace Velmora::Advertisements {

// Framework adverts. Not installed in this game.
// A facade service: configuration chooses its implementation.
class IAdvertsService : public virtual ::Velmora::ICoreService {
 public:
  static constexpr const char* kTypeName = "Velmora.Advertisements.IAdvertsService";
  static constexpr const char* kTypeKey = "advertsServiceType";
  static constexpr const char* kDefaultType = "Velmora.Advertisements.AdvertsService";
  static constexpr bool kFailCoreInitialization = true;
};

}  // namespace Velmora::Advertisements
