/*
 * Replaces the former attribution endpoint on an exact match only, so custom addresses stay and a
 * second call returns false.
 */
#include "framework/core/metadata/application_metadata_config_node.h"

namespace Velmora::Metadata::Configuration {

bool ApplicationMetadataConfigNode::UpgradeVersion() {
  if (advertisingAttributionReportEndpoint != kFormerAttributionReportEndpoint) return false;
  advertisingAttributionReportEndpoint = kAttributionReportEndpoint;
  return true;
}

}  // namespace Velmora::Metadata::Configuration
