#pragma once

#include <cstdint>
#include <string>

#include "framework/crosspromo/embedded_square_behaviour_on_click.h"

namespace Velmora::CrossPromo {

// The settings every ad unit has.
struct AdUnitConfiguration {
  static constexpr const char* kDefaultPlacement = "default";

  // The placement used when the caller names none.
  std::string defaultPlacementIdentifier = kDefaultPlacement;
  // How many ads of each placement queue are prefetched when the queue is filled.
  std::int32_t adsDownloadedInAdvance = 1;
};

struct BannerAdUnitConfiguration : AdUnitConfiguration {};
struct InterstitialConfiguration : AdUnitConfiguration {};
struct RewardedConfiguration : AdUnitConfiguration {};

struct EmbeddedSquareAdUnitConfiguration : AdUnitConfiguration {
  EmbeddedSquareAdUnitConfiguration() { adsDownloadedInAdvance = 2; }

  EmbeddedSquareBehaviourOnClick behaviourOnClick = EmbeddedSquareBehaviourOnClick::ShowNextVideo;
};

}  // namespace Velmora::CrossPromo
