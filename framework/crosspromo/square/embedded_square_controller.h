#pragma once

#include "framework/crosspromo/queues/ad_unit_controller_base.h"

namespace Velmora::CrossPromo {

// The embedded square's unit: a new EmbeddedSquare for the next ad whose video is on the device.
class EmbeddedSquareController : public AdUnitControllerBase {
 public:
  using AdUnitControllerBase::AdUnitControllerBase;

  AdUnit SupportedAdUnit() const override { return AdUnit::EmbeddedSquare; }
  std::shared_ptr<IAd> GetAdForPlacement(std::string_view placement) override;
};

}  // namespace Velmora::CrossPromo
