#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "framework/crosspromo/cross_promo_host.h"
#include "framework/crosspromo/queues/ad_unit_controller_base.h"
#include "framework/crosspromo/webview/web_view_ad.h"

namespace Velmora::CrossPromo {

// What the three web-view units' controllers share: a new ad of their kind for the next entry whose
// host page and creative are both on the device, and the table of live ads by identifier that the
// plug-in's events are routed through.
template <typename Ad>
class WebViewController : public AdUnitControllerBase {
 public:
  using AdUnitControllerBase::AdUnitControllerBase;

  std::shared_ptr<IAd> GetAdForPlacement(std::string_view placement) override {
    if (!IsAvailable()) return nullptr;
    AdQueue* queue = FindQueue(placement);
    if (queue == nullptr) return nullptr;
    const auto entry = queue->GetNextReadyQueueElement(true, true);
    if (!entry) return nullptr;
    auto ad = std::make_shared<Ad>(NewAdIdentifier(), entry->localHostAssetUrl, entry->localContentAssetUrl,
                                   entry->ToDisplayedAdInfo(std::string(placement)), Host().WeakHost());
    activeAds_[ad->Identifier()] = ad;
    return ad;
  }

  std::shared_ptr<Ad> FindAd(const std::string& adId) const {
    const auto found = activeAds_.find(adId);
    return found == activeAds_.end() ? nullptr : found->second;
  }
  void Forget(const std::string& adId) { activeAds_.erase(adId); }
  std::size_t LiveAds() const { return activeAds_.size(); }

 private:
  std::map<std::string, std::shared_ptr<Ad>, std::less<>> activeAds_;
};

}  // namespace Velmora::CrossPromo
