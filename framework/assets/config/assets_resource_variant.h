#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/assets/config/assets_server_config.h"

namespace Velmora::Assets {

class AssetRequest;

struct AssetsResourceVariant {
  std::string identifier;  // may be empty for a default variant
  std::string resourceName;  // name of the packed bundle, to find one already loaded
  std::uint32_t requiredVersion = 1;
  std::string serverRelativePath;  // path on the server, and the old cache location
  AssetsServerConfig customServerConfig;
  std::string streamingAssetsPath;  // packed copy among the streaming assets; empty when none
  std::uint32_t versionInStreamingAssets = 1;

  // The request downloading this variant now; run time only.
  std::shared_ptr<AssetRequest> DownloadRequest;
  bool IsDownloading() const { return DownloadRequest != nullptr; }
};

}  // namespace Velmora::Assets
