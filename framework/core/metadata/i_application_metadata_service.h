#pragma once

#include <string>

#include "framework/core/services/core_service.h"

namespace Velmora::Metadata {

// The running application's store identifier and its privacy-policy and terms addresses, chosen by
// the device language.
class IApplicationMetadataService : public virtual ICoreService {
 public:
  // Identifies the module service that implements it.
  static constexpr const char* kTypeName = "Velmora.Metadata.IApplicationMetadataService";
  static constexpr bool kFailCoreInitialization = false;

  virtual std::string StoreApplicationIdentifier() const = 0;
  virtual std::string GetPrivacyPolicyUrl() const = 0;
  virtual std::string GetPrivacyPolicyUrl(bool mobileView) const = 0;
  virtual std::string GetTermsOfServiceUrl() const = 0;
  virtual std::string GetTermsOfServiceUrl(bool mobileView) const = 0;
};

}  // namespace Velmora::Metadata
