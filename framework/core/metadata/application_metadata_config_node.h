#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/config/config_node.h"
#include "framework/core/config/i_versioned_config_node.h"
#include "framework/core/metadata/localized_privacy_policy_urls.h"

namespace Velmora::Metadata::Configuration {

// The application's store and legal addresses, read from "core_applicationMetadata".
class ApplicationMetadataConfigNode : public ConfigNode, public IVersionedConfigNode {
 public:
  static constexpr std::string_view kKey = "core_applicationMetadata";
  static constexpr std::string_view kAttributionReportEndpoint = "https://attribution.velmora.example/v2/report";
  // The address nodes written before the endpoint moved still hold.
  static constexpr std::string_view kFormerAttributionReportEndpoint = "https://attribution.velmora.example/report";

  std::string Key() const override { return std::string(kKey); }

  // Moves a node that still names the former attribution endpoint to the current one. Returns
  // whether it changed anything.
  bool UpgradeVersion() override;

  std::int32_t companyIndex = 0;  // for editor tooling only
  std::string termsOfServiceUrl;
  std::string privacyPolicyUrl;
  std::vector<LocalizedPrivacyPolicyUrls> localizedUrls;
  std::string advertisingAttributionReportEndpoint{kAttributionReportEndpoint};
  std::string appStoreId;  // other platforms' store id; not read here
};

}  // namespace Velmora::Metadata::Configuration
