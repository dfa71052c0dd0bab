/*
 * Describes the metadata types to the type registry, giving each a textual name, its bases and its
 * fields. Each field pairs a text name with a member pointer, so code working through the registry
 * can reach the member without knowing the C++ type. The service is registered with its bases and
 * an empty list of required services, while the configuration types carry only data.
 */
#include "framework/core/metadata/metadata_module.h"

#include "framework/core/build_info/build_info_config_node.h"
#include "framework/core/metadata/application_metadata_config_node.h"
#include "framework/core/metadata/application_metadata_service.h"
#include "framework/core/reflection/type_builder.h"
#include "framework/core/services/service_declarations.h"

namespace Velmora {

void RegisterMetadataModule(TypeRegistry& registry) {
  using Metadata::ApplicationMetadataService;
  using Metadata::IApplicationMetadataService;
  using Metadata::Configuration::ApplicationMetadataConfigNode;
  using Metadata::Configuration::LocalizedPrivacyPolicyUrls;

  // The text names are separate from the C++ members: renaming a member leaves the registered name
  // as it was, and whatever refers to that name keeps working.
  registry.Add<LocalizedPrivacyPolicyUrls>("Velmora.Metadata.Configuration.LocalizedPrivacyPolicyUrls")
      .Field("isoLanguageCode", &LocalizedPrivacyPolicyUrls::isoLanguageCode)
      .Field("privacyPolicyUrl", &LocalizedPrivacyPolicyUrls::privacyPolicyUrl)
      .Field("termsOfServiceUrl", &LocalizedPrivacyPolicyUrls::termsOfServiceUrl);

  // Both bases are listed, so the node is known as a configuration node and as a versioned one.
  registry.Add<ApplicationMetadataConfigNode>("Velmora.Metadata.Configuration.ApplicationMetadataConfigNode")
      .Base<ConfigNode>()
      .Base<IVersionedConfigNode>()
      .Field("companyIndex", &ApplicationMetadataConfigNode::companyIndex)
      .Field("termsOfServiceUrl", &ApplicationMetadataConfigNode::termsOfServiceUrl)
      .Field("privacyPolicyUrl", &ApplicationMetadataConfigNode::privacyPolicyUrl)
      .Field("localizedUrls", &ApplicationMetadataConfigNode::localizedUrls)
      .Field("advertisingAttributionReportEndpoint", &ApplicationMetadataConfigNode::advertisingAttributionReportEndpoint)
      .Field("appStoreId", &ApplicationMetadataConfigNode::appStoreId);

  // The interface and its declarations come with the services module.
  registry.Add<ApplicationMetadataService>("Velmora.Metadata.ApplicationMetadataService")
      .Base<CoreService>()
      .Base<ICoreService>()
      .Base<IApplicationMetadataService>()
      .Declare(RequiredServices{});

  // Registered with ConfigNode as its one base; its version is an ordinary field, not the
  // versioned-node interface.
  registry.Add<BuildInfoConfigNode>("Velmora.BuildInfoConfigNode")
      .Base<ConfigNode>()
      .Field("infoString", &BuildInfoConfigNode::infoString)
      .Field("version", &BuildInfoConfigNode::version)
      .Field("build", &BuildInfoConfigNode::build)
      .Field("dateTimeText", &BuildInfoConfigNode::dateTimeText);
}

}  // namespace Velmora
