/*
 * Carries one promoted app from the waterfall entry it arrives as, through the queued AdData, to
 * the DisplayedAdInfo the targets receive. The local paths start empty, so a non-empty remote
 * address means a file is still to be fetched.
 */
#include "framework/crosspromo/queues/ad_data.h"

#include "framework/crosspromo/cross_promo_errors.h"

namespace Velmora::CrossPromo {

AdData AdData::FromEntry(const WaterfallEntry& entry) {
  const auto content = entry.contentAssetsUrl.find(kContentKey);
  if (content == entry.contentAssetsUrl.end()) {
    throw KeyNotFoundException("The given key 'video' was not present in the creatives of '" + entry.internalId + "'.");
  }
  AdData data;
  data.internalIdentifier = entry.internalId;
  data.name = entry.displayName;
  // An entry without a host page gets an empty address, which HostAssetReady counts as ready, so
  // such an ad waits for its video alone.
  data.remoteHostAssetUrl = entry.hostAssetUrl.value_or("");
  data.remoteContentAssetUrl = content->second;
  data.impressionUrl = entry.impressionUrl;
  data.clickUrl = entry.clickUrl;
  data.creationId = entry.creationId;
  data.mediaType = entry.mediaType;
  data.appStoreProductPageId = entry.appStoreProductPageId;
  data.alternativeClickUrl = entry.alternativeClickUrl;
  return data;
}

DisplayedAdInfo AdData::ToDisplayedAdInfo(const std::string& placement) const {
  DisplayedAdInfo info;
  // AdData does not know its placement, so the caller supplies it.
  info.placementIdentifier = placement;
  info.creationId = creationId;
  info.promotedAppId = internalIdentifier;
  info.promotedAppName = name;
  info.clickTrackingUrl = clickUrl;
  info.impressionTrackingUrl = impressionUrl;
  info.promotedMediaType = mediaType;
  info.appStoreProductPageId = appStoreProductPageId;
  info.alternativeClickUrl = alternativeClickUrl;
  return info;
}

}  // namespace Velmora::CrossPromo
