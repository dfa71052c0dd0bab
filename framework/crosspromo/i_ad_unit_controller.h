#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "framework/crosspromo/i_ad.h"
#include "framework/crosspromo/waterfall_entry.h"

namespace Velmora::CrossPromo {

// Serves one ad unit from the entries its waterfall source delivered, one queue per placement.
class IAdUnitController {
 public:
  virtual ~IAdUnitController() = default;

  // The controller has received waterfall data.
  virtual bool IsAvailable() const = 0;
  virtual void Initialize() = 0;
  virtual void Deinitialize() = 0;
  // A new ad object, or null when the placement has no ready ad.
  virtual std::shared_ptr<IAd> GetAdForPlacement(std::string_view placement) = 0;
  virtual void SetWaterfallsData(const std::vector<WaterfallEntry>& entries) = 0;
  virtual bool IsAdAvailableForPlacement(std::string_view placement) = 0;
  // Moves the placement's queue past the ad under its cursor (an impression was reported).
  virtual void AdvanceQueue(std::string_view placement) = 0;
};

}  // namespace Velmora::CrossPromo
