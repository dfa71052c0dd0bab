#pragma once

#include <cstdint>

#include "engine/routine/task.h"
#include "framework/crosspromo/ad_unit.h"
#include "framework/crosspromo/displayed_ad_info.h"

namespace Velmora::CrossPromo {

// Acts on one tap of a displayed ad. The service asks its targets from the highest priority down
// until one answers true.
class IClickTarget {
 public:
  virtual ~IClickTarget() = default;
  virtual std::int32_t Priority() const = 0;
  virtual void Initialize() = 0;
  virtual void Deinitialize() = 0;
  // Completes with true when this target handled the click; may fail with an error.
  virtual ::Engine::Task<bool> ExecuteClick(AdUnit adUnit, const DisplayedAdInfo& adInfo) = 0;
};

}  // namespace Velmora::CrossPromo
