#pragma once

#include <string>

namespace Velmora::Metadata::Configuration {

// The privacy-policy and terms addresses for one language.
struct LocalizedPrivacyPolicyUrls {
  std::string isoLanguageCode;  // two letters, any case
  std::string privacyPolicyUrl;
  std::string termsOfServiceUrl;
};

}  // namespace Velmora::Metadata::Configuration
