#pragma once

#include <cstdint>
#include <string>

#include "framework/core/config/config_node.h"
#include "framework/crosspromo/ad_unit.h"
#include "framework/crosspromo/config/ad_unit_configuration.h"

namespace Velmora::CrossPromo {

// The promotional-ad service's settings, node "CrossPromo".
class CrossPromoConfigNode : public ConfigNode {
 public:
  static constexpr const char* kKey = "CrossPromo";
  static constexpr const char* kTypeName = "Velmora.CrossPromo.CrossPromoConfigNode";
  static constexpr const char* kDefaultSchemaTranslationUrl =
      "https://content.velmora.example/crosspromo/scheme-translation.json";

  std::string Key() const override { return kKey; }

  // The unit's record; null for a value that is not one of the four units.
  const AdUnitConfiguration* ForUnit(AdUnit adUnit) const;

  // Full type name of the waterfall source to create.
  std::string waterfallsSource;
  EmbeddedSquareAdUnitConfiguration embeddedSquareConfiguration;
  BannerAdUnitConfiguration bannerConfiguration;
  InterstitialConfiguration interstitialConfiguration;
  RewardedConfiguration rewardedConfiguration;
  // For another platform; nothing reads it here.
  std::string iosSchemaTranslationUrl = kDefaultSchemaTranslationUrl;
  std::int32_t maximumConcurrentDownloads = 3;
};

}  // namespace Velmora::CrossPromo
