#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/crosspromo/queues/ad_data.h"

namespace Velmora::CrossPromo {

class CrossPromoHost;

// The promoted apps of one placement in waterfall order, with the cursor that decides which one is
// served next and the list of ads the cursor passed while their creatives were missing ("parked"),
// which are served first once their files arrive.
//
// Main thread only: every caller, the download manager's completions included, runs there.
class AdQueue {
 public:
  static constexpr std::int32_t kDownloadPriority = 2;

  AdQueue(std::string placementId, CrossPromoHost& host) : placementId_(std::move(placementId)), host_(host) {}

  const std::string& PlacementId() const { return placementId_; }
  void Append(AdData data) { queue_.push_back(std::make_shared<AdData>(std::move(data))); }
  std::size_t Count() const { return queue_.size(); }
  const std::vector<std::shared_ptr<AdData>>& Ads() const { return queue_; }
  std::int32_t CurrentAdIndex() const { return currentAdIndex_; }
  const std::vector<std::int32_t>& NotReadyElements() const { return notReadyElements_; }
  bool IsAnyAdReady() const { return isAnyAdReady_; }

  // The next ad to serve; the choice moves the cursor past ads that are not ready and parks them.
  std::shared_ptr<AdData> GetNextReadyQueueElement(bool requireHostContent, bool requireAssetContent);
  bool IsNextAdAvailable(bool requireHostContent, bool requireAssetContent) {
    return GetNextReadyQueueElement(requireHostContent, requireAssetContent) != nullptr;
  }
  // An impression: the cursor moves one on (it wraps at the next choice), then downloads go on.
  void Advance();
  // Requests the files of the first ad, from the front, that still needs one.
  void QueueNextAdForDownload();
  // The prefetch when the queue is filled: as many download steps as ads asked for, at most one per ad.
  void StartDownloadingAssets(std::int32_t adsDownloadedInAdvance);

 private:
  enum class Readiness { Ready, NotReady, NotReadyParked };

  Readiness Test(std::size_t index, bool requireHostContent, bool requireAssetContent, bool withParking);
  bool IsParked(std::int32_t index) const;
  bool IsAllowed(const AdData& ad) const;
  void WrapCursor();

  std::string placementId_;
  CrossPromoHost& host_;
  std::vector<std::shared_ptr<AdData>> queue_;
  std::int32_t currentAdIndex_ = 0;
  std::vector<std::int32_t> notReadyElements_;
  bool isAnyAdReady_ = false;
};

}  // namespace Velmora::CrossPromo
