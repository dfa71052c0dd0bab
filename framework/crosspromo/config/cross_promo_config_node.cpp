/*
 * Picks the settings record for an ad unit. The pointer refers to a member of the node, so it is
 * valid only while the node lives.
 */
#include "framework/crosspromo/config/cross_promo_config_node.h"

namespace Velmora::CrossPromo {

const AdUnitConfiguration* CrossPromoConfigNode::ForUnit(AdUnit adUnit) const {
  switch (adUnit) {
    case AdUnit::EmbeddedSquare:
      return &embeddedSquareConfiguration;
    case AdUnit::Banner:
      return &bannerConfiguration;
    case AdUnit::Interstitial:
      return &interstitialConfiguration;
    case AdUnit::Rewarded:
      return &rewardedConfiguration;
  }
  return nullptr;
}

}  // namespace Velmora::CrossPromo
