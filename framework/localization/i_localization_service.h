#pragma once

#include "framework/core/services/core_service.h"

namespace Velmora::Localization {

// Strings in the player's language.
// A facade service: configuration chooses its implementation.
class ILocalizationService : public virtual ::Velmora::ICoreService {
 public:
  static constexpr const char* kTypeName = "Velmora.Localization.ILocalizationService";
  static constexpr const char* kTypeKey = "localizationServiceType";
  static constexpr const char* kDefaultType = "Velmora.Localization.LocalizationService";
  static constexpr bool kFailCoreInitialization = true;
};

}  // namespace Velmora::Localization
