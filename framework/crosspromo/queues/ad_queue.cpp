/*
 * Chooses the next ad of a placement and asks for missing creatives. A choice tries the parked ads
 * first and then walks from the cursor for at most one lap, parking allowed ads whose files are
 * missing. Downloads run on a separate walk that starts at the front of the queue and ignores the
 * cursor. The two meet in AdData, whose local paths the download manager fills in.
 */
#include "framework/crosspromo/queues/ad_queue.h"

#include <algorithm>

#include "framework/core/log/log.h"
#include "framework/crosspromo/cross_promo_host.h"
#include "framework/crosspromo/downloads/assets_download_manager.h"

namespace Velmora::CrossPromo {

namespace {
constexpr const char* kPrewarm = "[CP] Starting assets prewarm for placement {0}";
}  // namespace

bool AdQueue::IsAllowed(const AdData& ad) const {
  AdFilterArgs args;
  // Both identifier fields get the same value, so a filter reading either one finds it.
  args.bundleId = ad.internalIdentifier;
  args.numericId = ad.internalIdentifier;
  args.name = ad.name;
  return host_.CanShowAd(args);
}

bool AdQueue::IsParked(std::int32_t index) const {
  return std::find(notReadyElements_.begin(), notReadyElements_.end(), index) != notReadyElements_.end();
}

AdQueue::Readiness AdQueue::Test(std::size_t index, bool requireHostContent, bool requireAssetContent,
                                 bool withParking) {
  // Only an ad that is allowed and has the required addresses can be parked; one that lacks them
  // is passed over without being remembered.
  const AdData& ad = *queue_[index];
  if ((requireHostContent && ad.remoteHostAssetUrl.empty()) || (requireAssetContent && ad.remoteContentAssetUrl.empty())) {
    return Readiness::NotReady;
  }
  if (!IsAllowed(ad)) return Readiness::NotReady;
  if (ad.IsReady()) return Readiness::Ready;
  if (!withParking) return Readiness::NotReady;
  notReadyElements_.push_back(static_cast<std::int32_t>(index));
  return Readiness::NotReadyParked;
}

void AdQueue::WrapCursor() {
  // Advance can leave the cursor one past the end: with 3 ads, 2 becomes 3 and the next choice
  // starts at 0.
  if (currentAdIndex_ < 0 || static_cast<std::size_t>(currentAdIndex_) >= queue_.size()) currentAdIndex_ = 0;
}

std::shared_ptr<AdData> AdQueue::GetNextReadyQueueElement(bool requireHostContent, bool requireAssetContent) {
  // Until some ad has been ready once, the choice ends here without moving the cursor or parking
  // anything. The flag is not reset afterwards.
  if (!isAnyAdReady_) {
    for (std::size_t i = 0; i < queue_.size() && !isAnyAdReady_; ++i) {
      isAnyAdReady_ = Test(i, requireHostContent, requireAssetContent, false) == Readiness::Ready;
    }
    if (!isAnyAdReady_) return nullptr;
  }
  WrapCursor();
  for (auto parked = notReadyElements_.begin(); parked != notReadyElements_.end(); ++parked) {
    const auto index = static_cast<std::size_t>(*parked);
    // Tested without parking, since the index is on the list already.
    if (index < queue_.size() && Test(index, requireHostContent, requireAssetContent, false) == Readiness::Ready) {
      auto ad = queue_[index];
      notReadyElements_.erase(parked);
      return ad;
    }
  }
  for (std::size_t step = 0; step < queue_.size(); ++step) {
    // With A missing its file and B ready, the walk from 0 parks A, moves to 1 and returns B. The
    // cursor stays on B, and A is returned by the first choice after its file arrives. The
    // IsParked check keeps an index from being listed twice.
    if (!IsParked(currentAdIndex_) &&
        Test(static_cast<std::size_t>(currentAdIndex_), requireHostContent, requireAssetContent, true) == Readiness::Ready) {
      return queue_[static_cast<std::size_t>(currentAdIndex_)];
    }
    ++currentAdIndex_;
    WrapCursor();
  }
  return nullptr;
}

void AdQueue::Advance() {
  ++currentAdIndex_;
  QueueNextAdForDownload();
}

void AdQueue::QueueNextAdForDownload() {
  AssetsDownloadManager& downloads = host_.Downloads();
  for (const auto& ad : queue_) {
    if (ad->IsReady() || !IsAllowed(*ad)) continue;
    // A creative that already failed in this run would stop the walk here for good; the ads behind
    // it get their turn instead.
    if ((!ad->ContentAssetReady() && downloads.HasFailed(ad->remoteContentAssetUrl)) ||
        (!ad->HostAssetReady() && downloads.HasFailed(ad->remoteHostAssetUrl))) {
      continue;
    }
    bool requested = false;
    if (!ad->ContentAssetReady() && !downloads.IsQueued(ad->remoteContentAssetUrl)) {
      downloads.QueueAssetDownload(ad->remoteContentAssetUrl, true, ad, kDownloadPriority);
      requested = true;
    }
    if (!ad->HostAssetReady() && !downloads.IsQueued(ad->remoteHostAssetUrl)) {
      downloads.QueueAssetDownload(ad->remoteHostAssetUrl, false, ad, kDownloadPriority);
      requested = true;
    }
    // Only a step that asked for something ends the walk; an ad whose missing files all still wait
    // in the download queue is passed over.
    if (requested) return;
  }
}

void AdQueue::StartDownloadingAssets(std::int32_t adsDownloadedInAdvance) {
  Log::InfoFormat(kPrewarm, placementId_);
  // Asking for 5 with 3 ads gives 3 steps; zero or a negative number gives none.
  const auto count = std::min<std::int64_t>(adsDownloadedInAdvance, static_cast<std::int64_t>(queue_.size()));
  for (std::int64_t i = 0; i < count; ++i) QueueNextAdForDownload();
}

}  // namespace Velmora::CrossPromo
