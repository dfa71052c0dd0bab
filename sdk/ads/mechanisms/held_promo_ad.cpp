/*
 * Ties a promotional ad's events to the holder for as long as the ad is held. Each held ad gets
 * its own shared flag, which Release turns false, so events already posted for an old ad do
 * nothing.
 */
#include "sdk/ads/mechanisms/held_promo_ad.h"

#include "engine/core/main_thread.h"

namespace Tallwick::Zestplay {
namespace {

::Engine::Delegate<void()> OnMainThread(const std::shared_ptr<bool>& current, std::function<void()> handler) {
  // The closure shares ownership of the flag, so it can still be read after the holder is gone.
  return [current, handler = std::move(handler)] {
    ::Engine::PostToMainThread([current, handler] {
      if (*current && handler) handler();
    });
  };
}

}  // namespace

void HeldPromoAd::Hold(std::shared_ptr<::Velmora::CrossPromo::IAd> ad, Handlers handlers) {
  Release();
  if (!ad) return;
  ad_ = std::move(ad);
  current_ = std::make_shared<bool>(true);
  shown_ = OnMainThread(current_, std::move(handlers.shown));
  hidden_ = OnMainThread(current_, std::move(handlers.hidden));
  showFailed_ = OnMainThread(current_, std::move(handlers.showFailed));
  clicked_ = OnMainThread(current_, std::move(handlers.clicked));
  ad_->Shown() += shown_;
  ad_->Hidden() += hidden_;
  ad_->ShowFailed() += showFailed_;
  ad_->Clicked() += clicked_;
}

void HeldPromoAd::Release() {
  if (!ad_) return;
  ad_->Shown() -= shown_;
  ad_->Hidden() -= hidden_;
  ad_->ShowFailed() -= showFailed_;
  ad_->Clicked() -= clicked_;
  *current_ = false;
  current_.reset();
  ad_.reset();
}

void HeldPromoAd::Drop() {
  // Release clears ad_, so this copy keeps the ad alive until Destroy(), which then runs with the
  // handlers already removed.
  auto ad = ad_;
  Release();
  if (ad) ad->Destroy();
}

}  // namespace Tallwick::Zestplay
