#pragma once

#include <map>
#include <optional>
#include <string>

namespace Velmora::CrossPromo {

// One promoted app in one placement, as a waterfall source hands it to a unit's controller.
struct WaterfallEntry {
  // The promoted app's store package name.
  std::string internalId;
  std::string targetPlacement;
  // The page that displays the creative; none for units that show the creative themselves.
  std::optional<std::string> hostAssetUrl;
  // Creative addresses by kind; "video" is the creative, whatever its medium.
  std::map<std::string, std::string> contentAssetsUrl;
  std::string impressionUrl;
  std::string clickUrl;
  std::string displayName;
  std::string creationId;
  std::string mediaType;
  std::string appStoreProductPageId;
  // Opened instead of following the click address.
  std::string alternativeClickUrl;

  bool operator==(const WaterfallEntry&) const = default;
};

}  // namespace Velmora::CrossPromo
