#pragma once

#include <memory>
#include <string_view>

#include "engine/routine/task.h"
#include "framework/crosspromo/ad_filter_args.h"
#include "framework/crosspromo/ad_unit.h"
#include "framework/crosspromo/config/ad_unit_configuration.h"
#include "framework/crosspromo/displayed_ad_info.h"
#include "framework/crosspromo/i_ad.h"

namespace Velmora::CrossPromo {

class AssetsDownloadManager;

// What the queues, the unit controllers and the ads they make need of the service that owns them.
class CrossPromoHost {
 public:
  virtual ~CrossPromoHost() = default;

  virtual bool CanShowAd(const AdFilterArgs& args) = 0;
  virtual AssetsDownloadManager& Downloads() = 0;
  // The unit's record, or null while there is no configuration.
  virtual const AdUnitConfiguration* GetAdUnitConfiguration(AdUnit adUnit) = 0;
  virtual std::shared_ptr<IAd> GetAd(AdUnit adUnit, std::string_view placement) = 0;
  virtual void ExecuteImpression(AdUnit adUnit, const DisplayedAdInfo& adInfo) = 0;
  virtual ::Engine::Task<> ExecuteClickAsync(AdUnit adUnit, const DisplayedAdInfo& adInfo) = 0;
  // Ads keep this rather than the host: they may outlive the service.
  virtual std::weak_ptr<CrossPromoHost> WeakHost() = 0;
};

}  // namespace Velmora::CrossPromo
