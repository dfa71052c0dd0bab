#pragma once

#include <string>

#include "framework/crosspromo/displayed_ad_info.h"
#include "framework/crosspromo/waterfall_entry.h"

namespace Velmora::CrossPromo {

// One queued promoted app. The local paths are filled in by the download manager once the files
// are on the device.
struct AdData {
  static constexpr const char* kContentKey = "video";

  std::string internalIdentifier;
  std::string name;
  std::string remoteHostAssetUrl;
  std::string remoteContentAssetUrl;
  std::string impressionUrl;
  std::string clickUrl;
  std::string localContentAssetUrl;
  std::string localHostAssetUrl;
  std::string creationId;
  std::string mediaType;
  std::string appStoreProductPageId;
  std::string alternativeClickUrl;

  // A KeyNotFoundException when the entry's creatives have no "video".
  static AdData FromEntry(const WaterfallEntry& entry);

  bool HostAssetReady() const { return remoteHostAssetUrl.empty() || !localHostAssetUrl.empty(); }
  bool ContentAssetReady() const { return remoteContentAssetUrl.empty() || !localContentAssetUrl.empty(); }
  bool IsReady() const { return HostAssetReady() && ContentAssetReady(); }

  // What the targets are told of this ad shown at `placement`.
  DisplayedAdInfo ToDisplayedAdInfo(const std::string& placement) const;
};

}  // namespace Velmora::CrossPromo
