#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/crosspromo/ad_unit.h"
#include "framework/crosspromo/i_ad_unit_controller.h"
#include "framework/crosspromo/queues/ad_queue.h"

namespace Velmora::CrossPromo {

class CrossPromoHost;

// The controller every unit shares: one queue per placement, filled once per run by the waterfall
// source, and the choice of the next ready ad. Units add how an ad object is made from a record.
class AdUnitControllerBase : public IAdUnitController {
 public:
  explicit AdUnitControllerBase(CrossPromoHost& host) : host_(host) {}

  bool IsAvailable() const override { return isAvailable_; }
  void Initialize() override {}
  void Deinitialize() override {}
  virtual AdUnit SupportedAdUnit() const = 0;
  std::shared_ptr<IAd> GetAdForPlacement(std::string_view placement) override { return nullptr; }
  void SetWaterfallsData(const std::vector<WaterfallEntry>& entries) override;
  bool IsAdAvailableForPlacement(std::string_view placement) override;
  void AdvanceQueue(std::string_view placement) override;

  // The placement's queue, or null.
  AdQueue* FindQueue(std::string_view placement);
  // A creative or host page failed: every queue that waits on it fetches its next ad instead, or a
  // failed first ad would leave the unit empty for the run.
  void OnDownloadFailed(const std::string& remoteUrl);

 protected:
  CrossPromoHost& Host() { return host_; }

 private:
  CrossPromoHost& host_;
  std::map<std::string, std::unique_ptr<AdQueue>, std::less<>> placementQueues_;
  bool isAvailable_ = false;
};

}  // namespace Velmora::CrossPromo
