#pragma once

#include <functional>
#include <memory>

#include "engine/core/delegate.h"
#include "framework/crosspromo/i_ad.h"

namespace Tallwick::Zestplay {

// A promotional ad a mechanism holds for its next show. The ad raises its events on its plug-in's
// thread; each is handed to the main thread, where the mechanism's handler runs, and is dropped
// there when the ad is no longer the one held.
class HeldPromoAd {
 public:
  struct Handlers {
    std::function<void()> shown;
    std::function<void()> hidden;
    std::function<void()> showFailed;
    std::function<void()> clicked;
  };

  HeldPromoAd() = default;
  HeldPromoAd(const HeldPromoAd&) = delete;
  HeldPromoAd& operator=(const HeldPromoAd&) = delete;
  ~HeldPromoAd() { Release(); }

  // Holds `ad` in place of the one held before, which is let go without being destroyed.
  void Hold(std::shared_ptr<::Velmora::CrossPromo::IAd> ad, Handlers handlers);
  // Unsubscribes, destroys the ad and holds none.
  void Drop();

  ::Velmora::CrossPromo::IAd* Get() const { return ad_.get(); }
  const std::shared_ptr<::Velmora::CrossPromo::IAd>& Shared() const { return ad_; }
  explicit operator bool() const { return ad_ != nullptr; }

 private:
  using Handler = ::Engine::Delegate<void()>;
  void Release();

  std::shared_ptr<::Velmora::CrossPromo::IAd> ad_;
  // False once the ad is no longer held; read and written on the main thread only.
  std::shared_ptr<bool> current_;
  Handler shown_, hidden_, showFailed_, clicked_;
};

}  // namespace Tallwick::Zestplay
