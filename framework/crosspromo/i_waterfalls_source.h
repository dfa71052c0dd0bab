#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/routine/task.h"
#include "framework/crosspromo/ad_unit.h"
#include "framework/crosspromo/i_ad_signature.h"

namespace Velmora::CrossPromo {

class IAdUnitController;

// Fetches the promoted apps and delivers each unit's entries to its controller, on its own schedule.
class IWaterfallsSource {
 public:
  // The unit's controller, or null.
  using AdControllerLookup = std::function<IAdUnitController*(AdUnit)>;

  virtual ~IWaterfallsSource() = default;
  virtual void Initialize(AdControllerLookup getAdController) = 0;
  virtual void Deinitialize() = 0;
  virtual ::Engine::Task<std::shared_ptr<IAdSignature>> GetSkAdNetworkSignatureAsync(const std::string& promotedAppId,
                                                                                    AdUnit adUnit,
                                                                                    std::uint16_t fidelityType) = 0;
};

}  // namespace Velmora::CrossPromo
