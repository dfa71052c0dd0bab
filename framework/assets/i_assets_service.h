#pragma once

#include "framework/core/services/core_service.h"

namespace Velmora::Assets {

// Remote files in a versioned cache.
// A facade service: configuration chooses its implementation.
class IAssetsService : public virtual ::Velmora::ICoreService {
 public:
  static constexpr const char* kTypeName = "Velmora.Assets.IAssetsService";
  static constexpr const char* kTypeKey = "assetsServiceType";
  static constexpr const char* kDefaultType = "Velmora.Assets.AssetsService";
  static constexpr bool kFailCoreInitialization = true;
};

}  // namespace Velmora::Assets
