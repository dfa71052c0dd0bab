#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Velmora::CrossPromo::Vosk {

// The bodies of the server's two exchanges, written and read by the framework's JSON with the
// server's keys (registered in the module). A missing text is none, written as null.

// POST "api/queue".
struct QueuePayload {
  std::string idfa;
  std::optional<std::string> idfv;
  std::string appId;
  std::string deviceRegion;
  std::string deviceLanguage;
  // "banner", "video", "interstitial", "rewarded", in that order, for the units asked for.
  std::vector<std::string> adUnits;
};

struct BannerAssetCollection {
  std::string standard;
  std::string ipad;
};
struct InterstitialAssetCollection {
  std::string html;
  std::string video;
};
struct RewardedAssetCollection {
  std::string html;
  std::string video;
};
struct EmbeddedSquareAssetCollection {
  std::string video;
};

// One promoted app of one unit's queue, in waterfall order.
template <typename Assets>
struct QueueResponseElement {
  std::string appId;
  std::string appStoreProductPageId;
  std::string alternativeClickUrl;
  std::string appName;
  std::string clickUrl;
  std::string impressionUrl;
  std::string appType;
  std::optional<Assets> assets;
};

using BannerQueueResponseElement = QueueResponseElement<BannerAssetCollection>;
using InterstitialQueueResponseElement = QueueResponseElement<InterstitialAssetCollection>;
using RewardedQueueResponseElement = QueueResponseElement<RewardedAssetCollection>;
using EmbeddedSquareQueueResponseElement = QueueResponseElement<EmbeddedSquareAssetCollection>;

struct QueueAdUnits {
  std::vector<BannerQueueResponseElement> banner;
  std::vector<InterstitialQueueResponseElement> interstitial;
  std::vector<RewardedQueueResponseElement> rewarded;
  std::vector<EmbeddedSquareQueueResponseElement> video;
};

// The reply of "api/queue".
struct QueueResponse {
  std::string app;
  std::optional<QueueAdUnits> adUnits;
};

// What every event carries.
struct PayloadBase {
  std::string trackingIdfa;
  std::optional<std::string> trackingIdfv;
  std::string appId;
};

// POST "api/event".
struct EventPayload : PayloadBase {
  static constexpr const char* kDisplay = "display";

  std::string eventType = kDisplay;
  std::string placementName;
  std::string promotedAppName;
  std::string promotedAppId;
  std::string promotedAppType;
  std::string url;
  std::string asset;
};

}  // namespace Velmora::CrossPromo::Vosk
