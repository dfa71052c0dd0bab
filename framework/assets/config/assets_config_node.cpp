/*
 * Turns the configured retention days into hours, so the default of 7 gives 168 hours.
 */
#include "framework/assets/config/assets_config_node.h"

namespace Velmora::Assets::Config {

std::chrono::hours AssetsConfigNode::TemporaryResourcesRetentionTimeSpan() {
  if (!retention_) retention_ = std::chrono::hours(24) * temporaryResourcesRetention;
  return *retention_;
}

}  // namespace Velmora::Assets::Config
