#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/assets/config/assets_resource.h"
#include "framework/core/config/config_node.h"

namespace Velmora::Assets::Config {

// The assets service's settings under "CoreAssets".
class AssetsConfigNode : public ConfigNode {
 public:
  static constexpr std::string_view ConfigKey = "CoreAssets";
  static constexpr std::string_view DefaultNodeFileName = "Assets Config Node";

  std::string Key() const override { return std::string(ConfigKey); }

  // Computed on first use and then kept, so a later change of the field does not move it.
  std::chrono::hours TemporaryResourcesRetentionTimeSpan();

  std::int32_t timeout = 60000;  // milliseconds, for every download
  std::int32_t temporaryResourcesRetention = 7;  // days
  AssetsServerConfig serverConfig;
  std::vector<AssetsResource> resources;

 private:
  std::optional<std::chrono::hours> retention_;
};

}  // namespace Velmora::Assets::Config
