/*
 * Declares the metadata service and the state behind its getters: the configuration node and the
 * application identifier. The getters without a parameter pass false for mobileView, so their
 * addresses come without the mobile suffix.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/core/metadata/application_metadata_config_node.h"
#include "framework/core/metadata/i_application_metadata_service.h"

namespace Velmora::Metadata {

// Reads its node once, at Initialize; a later remote patch of the node is not picked up.
class ApplicationMetadataService : public CoreService, public IApplicationMetadataService {
 public:
  static constexpr std::string_view kMobileViewUrlSuffix = "?layout=mobile";

  // Empty until OnInitialize has run.
  std::string StoreApplicationIdentifier() const override { return applicationIdentifier_; }
  std::string GetPrivacyPolicyUrl() const override { return GetPrivacyPolicyUrl(false); }
  std::string GetPrivacyPolicyUrl(bool mobileView) const override;
  std::string GetTermsOfServiceUrl() const override { return GetTermsOfServiceUrl(false); }
  std::string GetTermsOfServiceUrl(bool mobileView) const override;

 protected:
  void OnInitialize() override;
  // Nothing is released, so the getters keep answering with the same values afterwards.
  void OnDeinitialize() override {}

 private:
  using UrlField = std::string Configuration::LocalizedPrivacyPolicyUrls::*;
  // The member pointer lets one lookup serve both kinds of address.
  std::string ChooseUrl(UrlField localized, const std::string& fallback, bool mobileView) const;

  // Starts as a default node, so the getters work before OnInitialize and without a configuration.
  std::shared_ptr<Configuration::ApplicationMetadataConfigNode> configNode_ =
      std::make_shared<Configuration::ApplicationMetadataConfigNode>();
  std::string applicationIdentifier_;
};

}  // namespace Velmora::Metadata
