#pragma once

#include <string>

namespace Velmora::CrossPromo {

// What the impression and click targets learn of one displayed ad.
struct DisplayedAdInfo {
  std::string placementIdentifier;
  std::string creationId;
  std::string promotedAppId;
  std::string promotedAppName;
  std::string clickTrackingUrl;
  std::string impressionTrackingUrl;
  std::string promotedMediaType;
  std::string appStoreProductPageId;
  std::string alternativeClickUrl;

  bool operator==(const DisplayedAdInfo&) const = default;
};

}  // namespace Velmora::CrossPromo
