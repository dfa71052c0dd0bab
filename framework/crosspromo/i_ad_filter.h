#pragma once

#include "framework/crosspromo/ad_filter_args.h"

namespace Velmora::CrossPromo {

// Decides whether a promoted app may be shown at all.
class IAdFilter {
 public:
  virtual ~IAdFilter() = default;
  virtual void Initialize() = 0;
  virtual void Deinitialize() = 0;
  virtual bool CanShowAd(const AdFilterArgs& args) = 0;
};

}  // namespace Velmora::CrossPromo
