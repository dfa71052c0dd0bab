/*
 * Splits a unit's waterfall into one AdQueue per placement and passes availability checks,
 * impressions and failed downloads on to those queues. SetWaterfallsData has to run first: until
 * then no placement has a queue and availability is false. A new delivery replaces all queues,
 * cursors and parked lists included.
 */
#include "framework/crosspromo/queues/ad_unit_controller_base.h"

#include "framework/core/exceptions/exceptions.h"
#include "framework/core/log/log.h"
#include <algorithm>

#include "framework/crosspromo/ad_unit_name.h"
#include "framework/crosspromo/cross_promo_errors.h"
#include "framework/crosspromo/cross_promo_host.h"

namespace Velmora::CrossPromo {

namespace {
// The unit's name goes in first; the doubled braces then take the number of entries.
constexpr const char* kReceived = "[CP] Received waterfalls for {0}. Entries: {{0}}";
constexpr const char* kFinished = "[CP] Finished setting waterfalls data for {0}";

std::string ReceivedLine(AdUnit unit, std::size_t entries) {
  std::string line(kReceived);
  // The search finds the first "{0}", which stands before the one inside the doubled braces.
  line.replace(line.find("{0}"), 3, AdUnitName(unit));
  line.replace(line.find("{{0}}"), 5, std::to_string(entries));
  return line;
}
}  // namespace

void AdUnitControllerBase::SetWaterfallsData(const std::vector<WaterfallEntry>& entries) {
  Log::Info(ReceivedLine(SupportedAdUnit(), entries.size()));
  // The download manager holds ads weakly, so files still on their way skip ads that went with
  // their queue.
  placementQueues_.clear();
  for (const WaterfallEntry& entry : entries) {
    auto found = placementQueues_.find(entry.targetPlacement);
    if (found == placementQueues_.end()) {
      found = placementQueues_.emplace(entry.targetPlacement, std::make_unique<AdQueue>(entry.targetPlacement, host_)).first;
    }
    // Appending in delivery order keeps the waterfall order within each placement. FromEntry
    // throws for an entry without "video", and nothing here catches it.
    found->second->Append(AdData::FromEntry(entry));
  }
  Log::InfoFormat(kFinished, AdUnitName(SupportedAdUnit()));
  const AdUnitConfiguration* configuration = host_.GetAdUnitConfiguration(SupportedAdUnit());
  // A unit without a configuration uses the default of a freshly made one.
  const std::int32_t inAdvance =
      configuration != nullptr ? configuration->adsDownloadedInAdvance : AdUnitConfiguration{}.adsDownloadedInAdvance;
  // Runs after all entries are in, because the prefetch is capped by the number of ads in the
  // queue.
  for (auto& [placement, queue] : placementQueues_) queue->StartDownloadingAssets(inAdvance);
  isAvailable_ = true;
}

AdQueue* AdUnitControllerBase::FindQueue(std::string_view placement) {
  const auto found = placementQueues_.find(placement);
  // The controller keeps ownership; the pointer is good only until the next SetWaterfallsData.
  return found == placementQueues_.end() ? nullptr : found->second.get();
}

bool AdUnitControllerBase::IsAdAvailableForPlacement(std::string_view placement) {
  if (!isAvailable_) return false;
  AdQueue* queue = FindQueue(placement);
  // A host page is not required, but a video address is; an ad that does name a host page still
  // needs that file. The check makes a real choice, so it can move the cursor and park ads.
  return queue != nullptr && queue->IsNextAdAvailable(false, true);
}

void AdUnitControllerBase::OnDownloadFailed(const std::string& remoteUrl) {
  for (auto& [placement, queue] : placementQueues_) {
    const auto& ads = queue->Ads();
    const bool waits = std::any_of(ads.begin(), ads.end(), [&](const std::shared_ptr<AdData>& ad) {
      return (!ad->ContentAssetReady() && ad->remoteContentAssetUrl == remoteUrl) ||
             (!ad->HostAssetReady() && ad->remoteHostAssetUrl == remoteUrl);
    });
    // Only queues with an ad still missing this file take another download step.
    if (waits) queue->QueueNextAdForDownload();
  }
}

void AdUnitControllerBase::AdvanceQueue(std::string_view placement) {
  if (placement.empty()) {
    Exceptions::Throw(ArgumentNullException("placement"));
    // Keeps an empty name away from the lookup even if Throw comes back. An unknown placement is
    // ignored.
    return;
  }
  if (AdQueue* queue = FindQueue(placement)) queue->Advance();
}

}  // namespace Velmora::CrossPromo
